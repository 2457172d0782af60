#pragma once
// A dataset filter text, parsed once and then tested against rows.
//
// Grammar (keywords in any letter case):
//   expression := term { "or" term }
//   term       := factor { "and" factor }
//   factor     := "not" factor | "(" expression ")" | comparison
//   comparison := field operator literal | literal operator field
//   operator   := "=" | "<>" | "!=" | "<" | "<=" | ">" | ">="
//   literal    := number | 'text' | "text" | true | false | null
// A field is a name, optionally in [brackets]. Inside a quoted text the quote
// is doubled to stand for itself. Comparing NULL with anything is false,
// except "= null" and "<> null".

#include "field.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class FilterExpression {
public:
    // Answers the index of a field by name, or -1.
    using FieldResolver = std::function<int(const QString& name)>;
    using FieldTypeOf = std::function<FieldType(int fieldIndex)>;
    using ValueOf = std::function<QVariant(int fieldIndex)>;

    // Raises EDatabaseError with a Spanish message when the text is invalid
    // or names an unknown field.
    FilterExpression(const QString& text, const FieldResolver& resolveField, const FieldTypeOf& typeOf);
    ~FilterExpression();
    FilterExpression(FilterExpression&&) noexcept;
    FilterExpression& operator=(FilterExpression&&) noexcept;

    bool matches(const ValueOf& valueOf) const;

    struct Node;

private:
    std::unique_ptr<Node> root_;
};
