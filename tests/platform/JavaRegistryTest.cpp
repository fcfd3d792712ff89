/*
 * Exercises a table of Java static methods kept on the C++ side and keyed by class, name and
 * signature. A test first defines a fixed answer or a handler, then goes through call_static,
 * which returns an optional value and appends a record to a call log. The record separates a call
 * that was answered, one that got no answer, and one refused because its signature, arguments or
 * result do not fit. The registries are locals of their tests; the last test also swaps the
 * process-wide side and puts the former one back.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "platform/JavaRegistry.h"
#include "platform/JavaSide.h"

namespace {

using plat::JavaArg;
using plat::JavaCall;
using plat::JavaRegistry;
using plat::JavaSignature;
using plat::JavaValue;
using Kind = JavaSignature::Kind;
using Args = std::vector<JavaArg>;

constexpr const char* kClass = "org/example/Helper";

TEST(JavaSignature, ParsesTheKindsTheGameUses) {
    struct Case {
        const char* signature;
        std::vector<Kind> args;
        Kind result;
    };
    // Arguments stand between the parentheses and the result follows them. A class name runs to
    // its semicolon, so "(Ljava/lang/String;JJ)V" reads as text, int64, int64 and no result.
    const Case cases[] = {
        {"()V", {}, Kind::none},
        {"()J", {}, Kind::int64},
        {"()Ljava/lang/String;", {}, Kind::text},
        {"(J)V", {Kind::int64}, Kind::none},
        {"(Ljava/lang/String;JJ)V", {Kind::text, Kind::int64, Kind::int64}, Kind::none},
        {"(Ljava/lang/String;III)V", {Kind::text, Kind::int32, Kind::int32, Kind::int32}, Kind::none},
    };
    for (const auto& c : cases) {
        auto parsed = JavaSignature::parse(c.signature);
        // Stops the test on a failed parse, because the next lines dereference the optional.
        ASSERT_TRUE(parsed) << c.signature;
        EXPECT_EQ(parsed->args, c.args) << c.signature;
        EXPECT_EQ(parsed->result, c.result) << c.signature;
    }
    const char* bad[] = {"", "V", "()", "(", "(J", "()I", "(V)V", "()JJ", "(Z)V", "()Ljava/lang/Object;",
                         "(Ljava/lang/String)V", "(Ljava/lang/String;", "()V ", "[J)V"};
    for (const char* s : bad) EXPECT_FALSE(JavaSignature::parse(s)) << s;
}

TEST(JavaRegistry, LooksUpByClassNameAndSignature) {
    JavaRegistry java;
    ASSERT_TRUE(java.define(kClass, "of_get_weekday", "()J", JavaValue(std::int64_t{3})));
    struct Case {
        const char* what;
        const char* cls;
        const char* name;
        const char* signature;
        bool answered;
    };
    // The rows after the first change one part of the key at a time. A match needs class, name and
    // signature all equal, and letter case counts.
    const Case cases[] = {
        {"exact", kClass, "of_get_weekday", "()J", true},
        {"other class", "org/example/Other", "of_get_weekday", "()J", false},
        {"other name", kClass, "of_get_weekdays", "()J", false},
        {"name differs in case", kClass, "of_get_Weekday", "()J", false},
        {"other signature", kClass, "of_get_weekday", "()Ljava/lang/String;", false},
    };
    for (const auto& c : cases) {
        auto value = java.call_static(c.cls, c.name, c.signature, {});
        EXPECT_EQ(value.has_value(), c.answered) << c.what;
        if (c.answered) {
            EXPECT_EQ(std::get<std::int64_t>(*value), 3) << c.what;
        }
    }
    // A lookup that finds nothing is still logged, as unanswered but not as refused. The size must
    // match before the loop uses the case index on the log.
    ASSERT_EQ(java.calls().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(java.calls()[i].answered, cases[i].answered) << cases[i].what;
        EXPECT_FALSE(java.calls()[i].refused) << cases[i].what;
    }
    EXPECT_EQ(java.refused_count(), 0);
}

TEST(JavaRegistry, RefusesArgumentsThatDoNotFitTheSignature) {
    JavaRegistry java;
    LogCapture log;
    ASSERT_TRUE(java.define(kClass, "f", "(Ljava/lang/String;J)V", JavaValue()));
    struct Case {
        const char* what;
        const char* signature;
        Args args;
    };
    // Integer widths are not converted: an int32 of 1 where J stands is refused. The last two rows
    // pass signatures that do not parse, and these count as refused rather than as merely
    // undefined.
    const Case cases[] = {
        {"too few", "(Ljava/lang/String;J)V", {std::string("a")}},
        {"too many", "(Ljava/lang/String;J)V", {std::string("a"), std::int64_t{1}, std::int64_t{2}}},
        {"int for long", "(Ljava/lang/String;J)V", {std::string("a"), std::int32_t{1}}},
        {"long for text", "(Ljava/lang/String;J)V", {std::int64_t{1}, std::int64_t{1}}},
        {"unparsable signature", "(Ljava/lang/String;J", {std::string("a"), std::int64_t{1}}},
        {"unsupported kind", "(Z)V", {std::int32_t{1}}},
    };
    for (const auto& c : cases) {
        // Without this, the message from an earlier row would satisfy the check below.
        log.clear();
        EXPECT_FALSE(java.call_static(kClass, "f", c.signature, c.args)) << c.what;
        EXPECT_TRUE(log.contains("refused call")) << c.what;
    }
    // Six rows give six refusals. The fitting call has to come after this count and the loop,
    // since it adds an answered record to the same log.
    EXPECT_EQ(java.refused_count(), static_cast<int>(std::size(cases)));
    for (const auto& call : java.calls()) {
        EXPECT_TRUE(call.refused);
        EXPECT_FALSE(call.answered);
    }
    // The fitting call goes through.
    EXPECT_TRUE(java.call_static(kClass, "f", "(Ljava/lang/String;J)V", {std::string("a"), std::int64_t{1}}));
}

TEST(JavaRegistry, LogsEveryCallInOrderWithItsArguments) {
    JavaRegistry java;
    ASSERT_TRUE(java.define(kClass, "a", "(Ljava/lang/String;I)V", JavaValue()));
    java.call_static(kClass, "a", "(Ljava/lang/String;I)V", {std::string("x"), std::int32_t{-4}});
    java.call_static(kClass, "missing", "()V", {});
    java.call_static(kClass, "a", "(Ljava/lang/String;I)V", {std::string("y\n\"z\""), std::int32_t{7}});
    const auto& calls = java.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "a");
    // Arguments compare by type as well as value, so an int64 of -4 would not equal this int32.
    EXPECT_EQ(calls[0].args, (Args{std::string("x"), std::int32_t{-4}}));
    EXPECT_TRUE(calls[0].answered);
    EXPECT_EQ(calls[1].name, "missing");
    EXPECT_FALSE(calls[1].answered);
    EXPECT_EQ(plat::to_text(calls[1]), "org/example/Helper.missing ()V () missing");
    // Text is quoted, with inner quotes escaped and the newline written as \x0a, which keeps a
    // record on one line. The int32 carries its type letter, so 7 prints as 7I.
    EXPECT_EQ(plat::to_text(calls[2]), "org/example/Helper.a (Ljava/lang/String;I)V (\"y\\x0a\\\"z\\\"\", 7I) answered");
    java.clear_calls();
    EXPECT_TRUE(java.calls().empty());
}

TEST(JavaRegistry, FixedAnswersMustFitTheResult) {
    JavaRegistry java;
    LogCapture log;
    // A fixed answer is checked when it is defined: text for J, a number for V and an empty value
    // for a string are turned down, as are an unparsable signature and an empty handler.
    EXPECT_FALSE(java.define(kClass, "f", "()J", JavaValue(std::string("1"))));
    EXPECT_FALSE(java.define(kClass, "f", "()V", JavaValue(std::int64_t{1})));
    EXPECT_FALSE(java.define(kClass, "f", "()Ljava/lang/String;", JavaValue()));
    EXPECT_FALSE(java.define(kClass, "f", "(Q)V", JavaValue()));
    EXPECT_FALSE(java.define(kClass, "f", "()V", JavaRegistry::Handler()));
    EXPECT_TRUE(log.contains("cannot define f"));
    // The failed definitions left no entry behind, so this call finds nothing.
    EXPECT_FALSE(java.call_static(kClass, "f", "()J", {}));
}

TEST(JavaRegistry, HandlersComputeDeclineOrAreRefused) {
    JavaRegistry java;
    LogCapture log;
    int calls = 0;
    ASSERT_TRUE(java.define(kClass, "twice", "(J)J", [&](const Args& args) -> std::optional<JavaValue> {
        ++calls;
        return JavaValue(std::get<std::int64_t>(args[0]) * 2);
    }));
    // A body that threw, or a string method that returned null, gives no answer.
    ASSERT_TRUE(java.define(kClass, "threw", "()Ljava/lang/String;",
                            [](const Args&) { return std::optional<JavaValue>(); }));
    // What a handler returns is unknown until it runs, so define accepts this one and the mismatch
    // appears only at the call.
    ASSERT_TRUE(java.define(kClass, "wrong", "()J",
                            [](const Args&) { return std::optional<JavaValue>(JavaValue(std::string("x"))); }));

    auto doubled = java.call_static(kClass, "twice", "(J)J", {std::int64_t{21}});
    ASSERT_TRUE(doubled);
    EXPECT_EQ(std::get<std::int64_t>(*doubled), 42);
    // Nothing is cached: each call runs the body again.
    java.call_static(kClass, "twice", "(J)J", {std::int64_t{1}});
    EXPECT_EQ(calls, 2);

    EXPECT_FALSE(java.call_static(kClass, "threw", "()Ljava/lang/String;", {}));
    EXPECT_FALSE(java.calls().back().answered);
    // An empty optional from a handler means no answer, which is not a refusal and does not add to
    // refused_count().
    EXPECT_FALSE(java.calls().back().refused);

    EXPECT_FALSE(java.call_static(kClass, "wrong", "()J", {}));
    // Text where J promises an int64 is withheld from the caller and counted as the one refusal of
    // this test.
    EXPECT_TRUE(java.calls().back().refused);
    EXPECT_EQ(java.refused_count(), 1);
}

TEST(JavaRegistry, UndefineClearAndRedefineFromAHandler) {
    JavaRegistry java;
    ASSERT_TRUE(java.define(kClass, "a", "()J", JavaValue(std::int64_t{1})));
    ASSERT_TRUE(java.define(kClass, "a", "()J", JavaValue(std::int64_t{2})));  // replaces
    EXPECT_EQ(std::get<std::int64_t>(*java.call_static(kClass, "a", "()J", {})), 2);
    java.undefine(kClass, "a", "()J");
    EXPECT_FALSE(java.call_static(kClass, "a", "()J", {}));

    ASSERT_TRUE(java.define(kClass, "once", "()V", [&](const Args&) {
        // The handler erases its own entry while it is running. call_static must keep the function
        // alive beyond that entry; the call still returns its answer, and only the next one finds
        // nothing.
        java.undefine(kClass, "once", "()V");
        return std::optional<JavaValue>(JavaValue());
    }));
    EXPECT_TRUE(java.call_static(kClass, "once", "()V", {}));
    EXPECT_FALSE(java.call_static(kClass, "once", "()V", {}));

    ASSERT_TRUE(java.define(kClass, "b", "()V", JavaValue()));
    java.clear();
    EXPECT_FALSE(java.call_static(kClass, "b", "()V", {}));
    // clear() drops the definitions but keeps the log: two calls to a, two to once and one to b
    // make five.
    EXPECT_EQ(java.calls().size(), 5u);
}

TEST(JavaSide, ProcessSideStartsEmptyAndCanBeReplaced) {
    EXPECT_FALSE(plat::java_side().call_static(kClass, "of_get_country", "()Ljava/lang/String;", {}));
    JavaRegistry mine;
    ASSERT_TRUE(mine.define(kClass, "of_get_country", "()Ljava/lang/String;", JavaValue(std::string("zh"))));
    plat::JavaSide* previous = plat::install_java_side(&mine);
    EXPECT_EQ(std::get<std::string>(*plat::java_side().call_static(kClass, "of_get_country",
                                                                    "()Ljava/lang/String;", {})),
              "zh");
    // Installing returns the side that was active before, here &mine. The former side must go back
    // before mine leaves scope, or the process-wide pointer would refer to a destroyed registry.
    EXPECT_EQ(plat::install_java_side(previous), &mine);
    EXPECT_FALSE(plat::java_side().call_static(kClass, "of_get_country", "()Ljava/lang/String;", {}));
}

}  // namespace
