// Quoted text for the two readers: JSON (the scene schema) and people (the store's messages).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Codec.h"

namespace {

TEST(QuoteText, EscapesWhatEachReaderNeeds) {
  struct Case {
    std::string text, json, message;
  } cases[] = {
      {"plain é", "\"plain é\"", "\"plain é\""},
      {"say \"hi\"\\", R"("say \"hi\"\\")", R"("say \"hi\"\\")"},
      {"a\nb\tc", R"("a\nb\tc")", R"("a\nb\tc")"},
      {"cr\r", R"("cr\u000d")", R"("cr\r")"},
      {std::string("nul\0bell\x07", 9), R"("nul\u0000bell\u0007")", R"("nul\x00bell\x07")"},
      {"del\x7f", "\"del\x7f\"", R"("del\x7f")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(eng::QuoteText(c.text, eng::QuoteStyle::Json), c.json) << c.json;
    EXPECT_EQ(eng::QuoteText(c.text, eng::QuoteStyle::Message), c.message) << c.message;
  }
}

}  // namespace
