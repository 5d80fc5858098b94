// A number field read and written as an optional value: an empty (null) field is not the same as 0.
#pragma once

#include <optional>

#include "common/pieces_quantity.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"

inline std::optional<double> OptionalNumber(TField* field) {
    if (field->IsNull()) return std::nullopt;
    return field->AsFloat();
}

// A sum of values that may be empty: empty only when both are.
inline std::optional<double> Plus(const std::optional<double>& a, const std::optional<double>& b) {
    if (!a) return b;
    if (!b) return a;
    return *a + *b;
}

inline void SetOptionalNumber(TField* field, const std::optional<double>& value) {
    if (value)
        field->SetAsFloat(*value);
    else
        field->Clear();
}

// The factors of the catalogue row the data set stands on.
inline ItemFactors CatalogueItemFactors(TDataSet& catalogue) {
    return {OptionalNumber(catalogue.FieldByName("M8")), OptionalNumber(catalogue.FieldByName("M10")),
            OptionalNumber(catalogue.FieldByName("M7"))};
}
