// Message boxes, file dialogs and the printer set-up dialog.
#include "platform/qt/qt_dialogs.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <vector>

#include "platform/qt/printer_choice.h"
#include "platform/qt/qt_convert.h"

namespace {
// Room in a title bar beside the title: the window's icon and its buttons.
constexpr int kTitleBarExtras = 120;

// A message box sizes itself to its text; a strut in its layout makes it wide enough for its title too.
void WidenForTitle(QMessageBox& box) {
    int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarExtras;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
                  1, grid->columnCount());
}

// A dialog is transient for the window it belongs to (its parent) and stays on top when that window does:
// a desktop may keep a plain dialog under a window that stays on top.
void KeepInFrontOfOpener(QDialog& dialog, QWidget* opener) {
    if (opener && (opener->windowFlags() & Qt::WindowStaysOnTopHint))
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
}
} // namespace

int ShowMessageBox(const MessageBoxRequest& request, QWidget* parent) {
    QMessageBox box(parent);
    // The caller names the title (messages without one carry the program's title already). An empty
    // title would make the desktop show the program's name instead: a blank keeps the bar empty.
    box.setWindowTitle(request.caption.empty() ? QStringLiteral(" ") : QStr(request.caption));
    box.setText(QStr(request.text));
    box.setTextFormat(Qt::PlainText);
    // Above every window, also one that stays on top (the box may come before this program has a window).
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    switch (request.flags & MB_ICONMASK) {
    case MB_ICONSTOP:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONWARNING:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    struct Choice {
        QPushButton* button;
        int answer;
    };
    std::vector<Choice> choices;
    QPushButton* escape = nullptr;
    auto add = [&](const char* text, QMessageBox::ButtonRole role, int answer) {
        choices.push_back({box.addButton(QString::fromUtf8(text), role), answer});
        return choices.back().button;
    };
    switch (request.flags & MB_BUTTONMASK) {
    case MB_OKCANCEL:
        add("确定", QMessageBox::AcceptRole, IDOK);
        escape = add("取消", QMessageBox::RejectRole, IDCANCEL);
        break;
    case MB_YESNOCANCEL:
        add("是", QMessageBox::YesRole, IDYES);
        add("否", QMessageBox::NoRole, IDNO);
        escape = add("取消", QMessageBox::RejectRole, IDCANCEL);
        break;
    case MB_YESNO: // no way out but an answer: Escape and the close box do nothing
        add("是", QMessageBox::YesRole, IDYES);
        add("否", QMessageBox::ActionRole, IDNO);
        break;
    default:
        escape = add("确定", QMessageBox::AcceptRole, IDOK);
        break;
    }
    if (escape) box.setEscapeButton(escape);
    size_t defaultIndex = (request.flags & MB_DEFBUTTON3) ? 2 : (request.flags & MB_DEFBUTTON2) ? 1 : 0;
    box.setDefaultButton(choices[std::min(defaultIndex, choices.size() - 1)].button);
    WidenForTitle(box); // last: setting the icon or buttons lays the box out anew
    box.exec();
    QAbstractButton* clicked = box.clickedButton() ? box.clickedButton() : escape;
    for (const Choice& choice : choices)
        if (clicked == choice.button) return choice.answer;
    return choices.front().answer;
}

namespace {
// The file list's dates written as the program writes dates (Chinese), not as the system's locale would.
class ChineseDates : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role == Qt::DisplayRole && index.column() == kDateColumn && files)
            return QLocale().toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }

private:
    static constexpr int kDateColumn = 3;
};
} // namespace

bool RunFileDialog(FileDialogRequest& request, QWidget* parent) {
    bool save = request.kind == FileDialogKind::Save;
    QFileDialog dialog(parent, QStr(request.title.empty() ? (save ? "另存为" : "打开") : request.title));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // the system asks itself where it needs to
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new ChineseDates(&dialog));
    KeepInFrontOfOpener(dialog, parent);
    QStringList filters = QtFileFilter(request.filter).split(";;", Qt::SkipEmptyParts);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.value(std::clamp(request.filterIndex, 1, int(filters.size())) - 1));
    }
    if (!request.defaultExt.empty()) dialog.setDefaultSuffix(QStr(request.defaultExt));
    QFileInfo proposed(QStr(request.fileName));
    if (!request.initialDir.empty())
        dialog.setDirectory(QStr(request.initialDir));
    else if (!request.fileName.empty() && proposed.dir().exists())
        dialog.setDirectory(proposed.dir());
    if (!request.fileName.empty()) dialog.selectFile(proposed.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    request.fileName = StdStr(dialog.selectedFiles().front());
    if (!filters.isEmpty())
        request.filterIndex = std::max(1, int(filters.indexOf(dialog.selectedNameFilter())) + 1);
    return true;
}

bool AskPdfFile(QString& file, QWidget* parent) {
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.title = "打印到文件";
    request.filter = "PDF文件(*.pdf)|*.pdf";
    request.defaultExt = "pdf";
    request.fileName = StdStr(file);
    for (;;) {
        if (!RunFileDialog(request, parent)) return false;
        const MessageBoxRequest replace{"文件“" + request.fileName + "”已存在，是否覆盖？", "提示信息",
                                        MB_YESNO | MB_ICONQUESTION};
        if (!QFileInfo::exists(QStr(request.fileName)) || ShowMessageBox(replace, parent) == IDYES) break;
    }
    file = QStr(request.fileName);
    return true;
}

bool RunPrinterSetup(PrinterChoice& choice, QWidget* parent) {
    // It only chooses a printer or a PDF file and their settings: it answers 确定 or 取消 and prints
    // nothing itself, on a printer of its own that is never painted on.
    QPrinter printer(QPrinter::HighResolution);
    ApplyChoice(printer, choice);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QString::fromUtf8("打印设置"));
    KeepInFrontOfOpener(dialog, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile);
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(QString::fromUtf8("确定"));
    if (dialog.exec() != QDialog::Accepted) return false;
    choice = ChoiceOf(printer);
    return true;
}
