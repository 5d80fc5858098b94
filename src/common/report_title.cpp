// The title and phone line of printed documents.
#include "common/report_title.h"

std::string reportTitle(const CompanySettings& company, const std::string& kind) {
    return company.name + kind;
}

void reportTitle(const CompanySettings& company, const std::string& kind, TQRLabel* title, TQRLabel* phone) {
    title->Caption = reportTitle(company, kind);
    phone->Caption = company.phone;
}
