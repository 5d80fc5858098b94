// dtutil32: checks the table files of the data directory and repairs the damaged ones.
//   dtutil32 [folder]                the window (default folder: the current directory)
//   dtutil32 --batch [folder|file]   the same without a display: the report goes to standard output
// A good file is never written to. A damaged one is rebuilt from the rows found on its pages into a fresh
// file that replaces it only after passing its check; the original stays beside it as <name>.damaged.
// A damaged work table is made anew, empty.
// Exit status: 0 all good, wholly repaired or made anew; 1 rebuilt with rows or pages lost; 2 not repaired.
#include <unistd.h>

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <filesystem>
#include <iostream>

#include "platform/sys/single_instance.h"
#include "repair_window.h"
#include "table_check.h"

namespace fs = std::filesystem;

namespace {

int runBatch(const std::string& target) {
    std::error_code ec;
    const bool oneFile = !fs::is_directory(target, ec);
    if (oneFile && !fs::exists(target, ec)) {
        std::cerr << "找不到 " << target << "\n";
        return 2;
    }
    std::vector<FileReport> reports;
    for (const std::string& path : oneFile ? std::vector<std::string>{target} : TableFilesIn(target)) {
        reports.push_back(RepairTableFile(path));
        std::cout << ReportText(reports.back()) << "\n" << std::flush;
    }
    std::cout << "检查完毕，共 " << reports.size() << " 个数据表文件。\n";
    return ExitStatus(reports);
}

// A second window start hands over to the running one, which comes to the front.
bool handOver(const QString& server) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(server);
        if (socket.waitForConnected(100)) {
            socket.write("show");
            socket.waitForBytesWritten(500);
            return true;
        }
        QThread::msleep(100); // the running one may be just starting its server
    }
    return false;
}

int runWindow(int argc, char** argv, const QString& folder) {
    QApplication app(argc, argv);
    bool running = false;
    const bool locked = CreateNamedLock("dtutil32", running);
    const QString serverName = QString::fromStdString(LockFolder() + "/dtutil32.socket");
    if (locked && running) return handOver(serverName) ? 0 : 2;

    RepairWindow window(folder);
    QLocalServer server;
    if (locked) {
        QLocalServer::removeServer(serverName);
        server.setSocketOptions(QLocalServer::UserAccessOption);
        server.listen(serverName);
        QObject::connect(&server, &QLocalServer::newConnection, &window, [&] {
            while (QLocalSocket* socket = server.nextPendingConnection())
                socket->deleteLater();
            window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
            window.show();
            window.raise();
            window.activateWindow();
        });
    }
    window.show();
    window.refresh();
    app.exec();
    return window.exitStatus();
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--batch" && args.size() <= 2)
        return runBatch(args.size() == 2 ? args[1] : fs::current_path().string());
    if (args.size() <= 1 && (args.empty() || args[0].rfind("--", 0) != 0))
        return runWindow(argc, argv, QString::fromStdString(args.empty() ? "." : args[0]));
    std::cerr << "用法：dtutil32 [数据目录]\n      dtutil32 --batch [数据目录或数据表文件]\n";
    return 2;
}
