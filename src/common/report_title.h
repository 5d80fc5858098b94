// The heading of every printed or exported document: its title is the company name immediately followed
// by the document kind (an empty name leaves the kind alone), its phone line the company phone.
#pragma once

#include <string>

#include "platform/report/quick_report.h"

struct CompanySettings {
    std::string name;
    std::string phone;
};

std::string reportTitle(const CompanySettings& company, const std::string& kind);
// Sets a layout's title and phone labels.
void reportTitle(const CompanySettings& company, const std::string& kind, TQRLabel* title, TQRLabel* phone);
