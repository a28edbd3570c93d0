/*
 * Checks the store from both ends: what ParseText makes of untidy text, and that saved entries
 * load again while unfit ones are refused. The first test needs no file, the second uses a scoped
 * data folder.
 */
#include "plugins/plugin_kvp.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

TEST(PluginKvpTest, ReadingRules) {
  CPluginKVP kvp;
  // The odd lines each aim at one rule: a comment, no "=", an empty key, a second "=", an unknown
  // boolean word, and INT_MAX plus one.
  kvp.ParseText(
      " speed = 1.5 \r\n# c=1\nx\n=3\na=b=c\nyes =  Yes \nm=maybe\nbig=2147483648\n"
      "neg=-12x\nspeed=2.5\n");
  EXPECT_EQ(*kvp.Find("speed"), "2.5");
  EXPECT_EQ(kvp.Find("# c"), nullptr);
  EXPECT_EQ(kvp.Find("x"), nullptr);
  EXPECT_EQ(*kvp.Find("a"), "b=c");
  bool b = false;
  EXPECT_TRUE(kvp.GetBool("yes", b));
  EXPECT_TRUE(b);
  EXPECT_FALSE(kvp.GetBool("m", b));
  std::int32_t i = 1;
  EXPECT_FALSE(kvp.GetInt("big", i));
  EXPECT_TRUE(kvp.GetInt("neg", i));
  EXPECT_EQ(i, -12);
  double d = 0;
  EXPECT_TRUE(kvp.GetDouble("speed", d));
  EXPECT_EQ(d, 2.5);
}

TEST(PluginKvpTest, WritesOnlyWhatReadsBack) {
  varnu::test::ScopedDataDir data;
  CPluginKVP kvp;
  EXPECT_FALSE(kvp.Load("fresh"));  // no file yet: an empty store that can be saved
  EXPECT_FALSE(kvp.SetString("k", "line\nbreak"));
  EXPECT_FALSE(kvp.SetString("a=b", "v"));
  EXPECT_FALSE(kvp.SetString("", "v"));
  EXPECT_TRUE(kvp.SetDouble("e", 1e20));
  EXPECT_EQ(*kvp.Find("e"), "1e+20");
  ASSERT_TRUE(kvp.Save());
  CPluginKVP again;
  EXPECT_TRUE(again.Load("fresh"));
  EXPECT_EQ(*again.Find("e"), "1e+20");
  EXPECT_EQ(again.Find("k"), nullptr);
  CPluginKVP refused;
  // The refused label leaves no path, which is why the Save below fails as well.
  EXPECT_FALSE(refused.Load("../x"));
  EXPECT_FALSE(refused.Save());
}

}  // namespace
