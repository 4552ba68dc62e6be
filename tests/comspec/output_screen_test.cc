/*
 * Checks how text is cut into screen pages by the rows its lines occupy at a given width. Pages
 * returns views, which the tests copy into strings where whole pages are compared.
 */
#include "comspec/output_screen.h"

#include <gtest/gtest.h>

namespace comspec {
namespace {

std::string Numbered(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "Zeile " + std::to_string(i) + "\n";
  return text;
}

TEST(Pages, FillEachScreenAndStartNoPageEmpty) {
  const std::string sixty = Numbered(60);
  const std::string wide = std::string(100, 'x') + "\n";  // two rows of 80
  const std::string umlauts = "äöüÄÖÜß\n";                // 7 columns, 14 bytes
  struct Case {
    const char* what;
    std::string text;
    // The first page has its own row limit, since an announcement may stand above it; rows applies
    // to the pages after it. In the second case the limit of 1 puts "a" alone on the first page.
    int first_rows, rows, columns;
    std::vector<std::string> pages;
  } cases[] = {
      {"fits on the first page", Numbered(3), 3, 5, 80, {Numbered(3)}},
      {"a last line without a line end", "a\nb", 1, 5, 80, {"a\n", "b"}},
      {"a wide line takes two rows, so it starts the next page",
       "a\n" + wide,
       2,
       5,
       80,
       {"a\n", wide}},
      {"a line wider than a page stands alone",
       std::string(500, 'y'),
       2,
       2,
       80,
       {std::string(500, 'y')}},
      {"characters, not bytes, fill the width",
       umlauts + umlauts,
       2,
       2,
       7,
       {umlauts + umlauts}},
      {"nothing", "", 3, 5, 80, {}},
  };
  for (const Case& c : cases) {
    // For the 500 characters, 80 columns give seven rows against a limit of two, yet the line
    // stays whole on one page, with no empty page before it.
    std::vector<std::string_view> pages = Pages(c.text, c.first_rows, c.rows, c.columns);
    EXPECT_EQ(std::vector<std::string>(pages.begin(), pages.end()), c.pages) << c.what;
  }
  // 60 lines below an announcement on 25 rows: 23, then 24 and 13.
  std::vector<std::string_view> pages = Pages(sixty, 23, 24, 80);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_TRUE(pages[0].starts_with("Zeile 1\n") && pages[0].ends_with("Zeile 23\n"));
  EXPECT_TRUE(pages[1].starts_with("Zeile 24\n") && pages[1].ends_with("Zeile 47\n"));
  EXPECT_TRUE(pages[2].ends_with("Zeile 60\n"));
}

}  // namespace
}  // namespace comspec
