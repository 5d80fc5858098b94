// What the tests of printed layouts read from a laid-out page: the texts a control printed on it.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/report/page_model.h"

// Every text the control printed on the page, in printing order (a field: one a row).
inline std::vector<std::string> Texts(const ReportPage& page, const std::string& name) {
    std::vector<std::string> out;
    for (const ReportText& t : page.texts)
        if (t.name == name) out.push_back(t.text);
    return out;
}

// The control's first text on the page; none fails the test with the control's name.
inline const ReportText& Text(const ReportPage& page, const std::string& name) {
    auto it = std::find_if(page.texts.begin(), page.texts.end(),
                           [&](const ReportText& t) { return t.name == name; });
    if (it == page.texts.end()) throw std::runtime_error("no text " + name);
    return *it;
}
