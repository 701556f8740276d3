/*
 * Supplies the schema templates' JSON quoting through QuoteText's Json style.
 */
#include "engine/core/FieldSchema.h"

namespace eng {

std::string JsonQuote(std::string_view text) {
  return QuoteText(text, QuoteStyle::Json);
}

}  // namespace eng
