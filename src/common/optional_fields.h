// A number field read and written as an optional value: an empty (null) field is not the same as 0.
#pragma once

#include <optional>

#include "platform/db/field.h"

inline std::optional<double> OptionalNumber(TField* field) {
    if (field->IsNull()) return std::nullopt;
    return field->AsFloat();
}

inline void SetOptionalNumber(TField* field, const std::optional<double>& value) {
    if (value)
        field->SetAsFloat(*value);
    else
        field->Clear();
}
