// The books of the statistics benchmarks: rent-out contracts of one opening date, each with its movement
// lines (three in five sent out, the rest returned with pieces; items of four names, the three the reports
// class and one they do not; daily rents of a fraction of a cent; every 25th line of the books with a fee)
// and three payments; every tenth contract with a holiday period within 2023, every twentieth with one more
// that runs into 2025.
#pragma once

#include <string>

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/sys/datetime.h"

inline constexpr int kStatisticsItems = 20;

inline std::string StatisticsContractNumber(int contract) {
    return "HT" + std::to_string(100000 + contract);
}

inline void FillStatisticsBooks(const std::string& folder, int contractCount, int linesPerContract) {
    TDatabase& db = TDatabase::ForDirectory(folder);
    const std::string contracts = db.Attach(db.FindFile("tavo3.DB"));
    const std::string lines = db.Attach(db.FindFile("tavo21.DB"));
    const std::string payments = db.Attach(db.FindFile("taget.db"));
    const std::string holidays = db.Attach(db.FindFile("tavojr.DB"));
    TWriteBatch batch(db);
    TStatement contract(db,
                        "INSERT INTO " + contracts +
                            ".tavo3 (M1, M2, M6, M11, M15, M19, M20) VALUES (?, '客户', '2023-01-01', '否', 0, ?, "
                            "'租出合同')",
                        {});
    TStatement line(db,
                    "INSERT INTO " + lines +
                        ".tavo21 (M1, M2, M3, M4, M5, M6, M8, M10, M13, M17, M18, M11, M16) "
                        "VALUES (?, ?, ?, '米', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {});
    TStatement payment(db, "INSERT INTO " + payments + ".taget (M1, M3, M4, M7) VALUES ('2023-06-01', ?, ?, ?)",
                       {});
    TStatement holiday(db, "INSERT INTO " + holidays + ".tavojr (M2, M3, M4, M5) VALUES (?, ?, ?, ?)", {});
    for (int c = 0; c < contractCount; ++c) {
        contract.Bind(1, StatisticsContractNumber(c));
        contract.Bind(2, c % 4);
        contract.Step();
        contract.Reset();
        for (int i = 0; i < linesPerContract; ++i) {
            const bool out = i % 5 < 3;
            const int item = (c + i) % kStatisticsItems;
            const char* const names[] = {"钢管", "模板", "扣件", "顶托"};
            line.Bind(1, "G" + std::to_string(item));
            line.Bind(2, std::string(names[item % 4]));
            line.Bind(3, "规格" + std::to_string(item));
            line.Bind(4, out ? Variant() : Variant(20.0 + i % 7));
            line.Bind(5, 0.0137 * (1 + item % 5));
            line.Bind(6, DateToIso(EncodeDate(2023, 1, 1) + (i * 500) / linesPerContract));
            line.Bind(7, StatisticsContractNumber(c));
            line.Bind(8, (c * linesPerContract + i) % 25 == 24 ? Variant(35.0) : Variant());
            line.Bind(9, out ? Variant(60.0 + i % 7) : Variant());
            line.Bind(10, out ? 1 : -1);
            line.Bind(11, out ? Variant() : Variant(3.0 + i % 4));
            line.Bind(12, out ? Variant(10.0) : Variant());
            line.Step();
            line.Reset();
        }
        for (const char* kind : {"押金", "租金", "运费"}) {
            payment.Bind(1, 100.0);
            payment.Bind(2, kind);
            payment.Bind(3, StatisticsContractNumber(c));
            payment.Step();
            payment.Reset();
        }
        struct Period {
            const char *from, *to;
            int every;
        };
        for (const Period& period : {Period{"2023-03-01", "2023-03-10", 10}, Period{"2024-12-20", "2025-01-10", 20}}) {
            if (c % period.every != 0) continue;
            holiday.Bind(1, std::string(period.from));
            holiday.Bind(2, std::string(period.to));
            holiday.Bind(3, 12.5);
            holiday.Bind(4, StatisticsContractNumber(c));
            holiday.Step();
            holiday.Reset();
        }
    }
}

// Every contract ticked with its figures blank, every line's rent and end date blank: where the program and
// its peer each start a pass whose figures are compared.
inline void BlankStatisticsFigures() {
    for (const char* sql : {"update tavo3 set m0='√', m9=null, m16=null, m17=null, m18=null, m12=null, m10=null, "
                            "m13=null, m2u=null",
                            "update tavo21 set m7=null, m14=null"}) {
        TQuery q;
        q.SetSQL(sql);
        q.ExecSQL();
    }
}
