/*
 * Finds a definition's field by name.
 */
#include "contests/definition.h"

// Null when absent; the pointer dies if fields grows.
const FieldSpec* ContestDefinition::field(const std::string& name) const {
    for (const FieldSpec& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}
