#pragma once

#include <QString>

#include <functional>
#include <optional>

// The ordered rules for texts built around a variable part (a count, a name, a version, an
// error detail). The first rule that matches the whole text decides.
namespace translation_pattern_rules {

// The translation of `text` into the language of `column` (see translation_tables::columnOf),
// or none when no rule matches. `translate` translates a captured name where a rule asks for it.
std::optional<QString> apply(const QString& text, int column, const std::function<QString(const QString&)>& translate);

}  // namespace translation_pattern_rules
