#pragma once

// Work on the text of a variable URL without parsing it. None of this checks the grammar, and the
// views returned point into the argument.

#include <cstdint>

#include "kq/vel/TextView.h"

namespace kq::vel {

// The text from its first character that is no separator.
WideView SkipSeparators(WideView text);

// The index of the first separator outside quotes, or the length.
size_t FindComponentEnd(WideView text);

// The name without the apostrophes around it, if it has both. Doubled ones inside stay doubled.
WideView StripApostrophes(WideView name);

// With their quotes; empty when the text has only separators.
WideView FirstComponent(WideView text);
WideView LastComponent(WideView text);

// The comparisons give a number with the sign of a - b, and ignore case by the global locale.

// A single apostrophe is skipped, and a doubled one counts as one character.
int32_t CompareNamesIgnoringQuotes(WideView a, WideView b);

// Every apostrophe of `quoted` is skipped, and none of `plain`.
int32_t CompareQuotedNameWithPlain(WideView quoted, WideView plain);

// Component by component, whatever separates them. Where one text runs out, the result is the
// difference of the lengths of the components there.
int32_t CompareURLTexts(WideView a, WideView b);

}  // namespace kq::vel
