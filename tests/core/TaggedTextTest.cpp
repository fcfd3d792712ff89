/*
 * Holds the TaggedText index to the plain search in PF. For each sample text one index is built,
 * every key is asked of both, and the answers must agree. No expected values are written down, so
 * PF alone defines what is right.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/PF.h"
#include "core/TaggedText.h"

namespace {

// The index reads every key as the search of the text does, tags inside values, unclosed and
// nested brackets included.
TEST(TaggedText, ReadsWhatTheSearchReads) {
    const char* texts[] = {
        "",
        "[a]1[a]\r\n[b]2[b]\r\n",
        "[a]1[a][a]2[a]",
        "[a]only once",
        "[screen]\r\n[map]\r\n111\r\n[map]\r\n[symbol]1,2[symbol]\r\n[screen]\r\n[map]x[map]",
        "[[a]]v[a]] [a",
        "[a][a]",
        "[]empty name[]",
        "[a]1[b]2[a]3[b]",
        "[a]\r\n [ b ]\t\r\n\r\n[a]",
        "]][a]x[a[a]",
        "[a",
        "[target_s1]5[target_s1][target_s1_auto][target_s10]7[target_s10]",
    };
    // Includes keys that hold brackets or spaces, the empty key, and keys that begin alike, such
    // as target_s1 and target_s10.
    const char* keys[] = {"a", "b", "", "screen", "map", "symbol", "[a", "a]", "target_s1", "target_s10",
                          "target_s1_auto", " b ", "missing"};
    for (const char* text : texts) {
        // Declared before the index, so the text outlives it.
        const std::string t = text;
        const TaggedText index(t);
        for (const char* key : keys) {
            EXPECT_EQ(index.key(key), PF::key(t, key)) << "text " << text << " key " << key;
            EXPECT_EQ(index.key_format(key), PF::key_format(t, key)) << "text " << text << " key " << key;
        }
    }
}

}  // namespace
