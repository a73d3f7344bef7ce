/*
 * Calls handlers through a registry keyed by class path, method name and signature, and checks
 * what arrives, what comes back and what is logged. The fixture's record helper installs a handler
 * that notes each call and gives a fixed answer, so a test can tell a refused call, which leaves
 * no record, from one whose answer was unusable. The registry is static and shared by all tests,
 * so it is emptied around each one. Handlers must be registered before a call can find them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/JniHelper.h"
#include "support/LogCapture.h"

namespace {

using eng::JniArgs;
using eng::JniHelper;
using eng::JniValue;

// Class paths are written with slashes, as JNI names classes, and must match the registered text
// exactly.
const std::string kSystem = "mezarinJavaLibs/utils/MZJSystemUtils";
const std::string kAds = "mezarinJavaLibs/data/MZJAdsUnity";
const std::string kGame = "mezarinJavaLibs/data/MZJGameServiceGoogle";
// Five strings in and nothing back. Calls through this signature must pass exactly five string
// arguments.
const std::string kAlertSig =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// The registry is cleared before each test so that no earlier entry answers, and after it because
// recorded handlers point at the fixture, which is about to be destroyed.
class JniHelperTest : public ::testing::Test {
protected:
    void SetUp() override { JniHelper::unregisterAll(); }
    void TearDown() override { JniHelper::unregisterAll(); }
    // Registers a handler that records its calls and answers `result`.
    void record(const std::string& cls, const std::string& method, const std::string& sig,
                JniValue result = {}) {
        // The method name and the answer are copied into the handler, since it outlives this
        // function's parameters. The fixture is held by pointer, and TearDown drops the handler
        // before that pointer goes stale.
        ASSERT_TRUE(
            JniHelper::registerStaticMethod(cls, method, sig, [this, method, result](const JniArgs& args) {
                calls.push_back({method, args});
                return result;
            }));
    }
    struct Call {
        std::string method;
        JniArgs args;
    };
    // Calls are kept in the order they ran, across all recorded methods, so an index stands for
    // the position in the test.
    std::vector<Call> calls;
    wtest::LogCapture logs;
};

TEST_F(JniHelperTest, RegisteredTriplesAreCalledWithTheirArguments) {
    record(kSystem, "showAlertWithNativeCallback", kAlertSig);
    record(kGame, "saveScore", "(ILjava/lang/String;)V");
    record(kAds, "show", "()V");
    record(kGame, "getIsConnected", "()Z", true);
    record(kSystem, "getBuildVersion", "()Ljava/lang/String;", std::string("1.0.0"));

    const std::string title = "Title";
    // Literals and std::string objects are mixed on purpose: both must arrive as the same string
    // value, and empty strings must keep their places in the list.
    JniHelper::callStaticVoidMethod(kSystem, "showAlertWithNativeCallback", kAlertSig, title, "Message", "",
                                    std::string("OK"), "");
    JniHelper::callStaticVoidMethod(kGame, "saveScore", "(ILjava/lang/String;)V", 4980, "board|id");
    JniHelper::callStaticVoidMethod(kAds, "show", "()V");
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(kGame, "getIsConnected", "()Z"));
    EXPECT_EQ(JniHelper::callStaticStringMethod(kSystem, "getBuildVersion", "()Ljava/lang/String;"), "1.0.0");

    // Each of the five calls, getters included, ran its handler exactly once.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].method, "showAlertWithNativeCallback");
    EXPECT_EQ(calls[0].args, (JniArgs{std::string("Title"), std::string("Message"), std::string(""),
                                      std::string("OK"), std::string("")}));
    EXPECT_EQ(calls[1].args, (JniArgs{int32_t(4980), std::string("board|id")}));
    EXPECT_TRUE(calls[2].args.empty());
    EXPECT_EQ(calls[3].method, "getIsConnected");
    EXPECT_EQ(calls[4].method, "getBuildVersion");
    // A call that fits its signature logs nothing, so a line in the log marks a refusal.
    EXPECT_TRUE(logs.lines.empty());
}

TEST_F(JniHelperTest, MissingTriplesDoNothingAndGettersGiveFalseOrEmpty) {
    record(kGame, "getIsConnected", "()Z", true);
    record(kSystem, "getBuildVersion", "()Ljava/lang/String;", std::string("1.0.0"));
    eng::JniMethodInfo info;
    struct Case {
        std::string cls, method, sig;
    };
    // Each row differs from the registered triples in at least one part. Finding a method by class
    // and name alone would wrongly accept the "()I" row.
    const Case cases[] = {
        {kAds, "show", "()V"},             // never registered
        {kGame, "getIsConnected", "()I"},  // same method, other signature
        {kGame, "getisconnected", "()Z"},  // names are exact
        {kAds, "getIsConnected", "()Z"},   // other class
        {kSystem, "getBuildVersion", "(Ljava/lang/String;)Ljava/lang/String;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls + "." + c.method + c.sig);
        EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, c.cls, c.method, c.sig));
        // Every kind of call is tried on each missing triple, and none may reach a handler that
        // merely resembles it.
        JniHelper::callStaticVoidMethod(c.cls, c.method, c.sig);
        EXPECT_FALSE(JniHelper::callStaticBooleanMethod(c.cls, c.method, c.sig));
        EXPECT_EQ(JniHelper::callStaticStringMethod(c.cls, c.method, c.sig), "");
    }
    EXPECT_TRUE(calls.empty());

    // Removing one triple stops that getter from giving its registered true; the string getter
    // then falls back to empty once the whole registry is cleared.
    JniHelper::unregisterStaticMethod(kGame, "getIsConnected", "()Z");
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(kGame, "getIsConnected", "()Z"));
    JniHelper::unregisterAll();
    EXPECT_EQ(JniHelper::callStaticStringMethod(kSystem, "getBuildVersion", "()Ljava/lang/String;"), "");
    EXPECT_TRUE(calls.empty());
}

TEST_F(JniHelperTest, CallsThatDoNotFitTheSignatureAreRefused) {
    record(kGame, "saveScore", "(ILjava/lang/String;)V");
    record(kGame, "getIsConnected", "()Z", std::string("yes"));  // answers the wrong type
    record(kSystem, "getBuildVersion", "()Ljava/lang/String;", int32_t(3));

    JniHelper::callStaticVoidMethod(kGame, "saveScore", "(ILjava/lang/String;)V", "4980",
                                    "board");                                                  // string for I
    JniHelper::callStaticVoidMethod(kGame, "saveScore", "(ILjava/lang/String;)V", 4980);       // one short
    JniHelper::callStaticVoidMethod(kGame, "saveScore", "(ILjava/lang/String;)V", 1, "b", 2);  // one more
    JniHelper::callStaticVoidMethod(kGame, "saveScore", "(ILjava/lang/String;)V", true,
                                    "board");  // bool for I
    // The arguments fit here, but the signature returns V while a boolean getter needs Z. The call
    // is refused before the handler runs.
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(kGame, "saveScore", "(ILjava/lang/String;)V", 1, "b"));
    EXPECT_TRUE(calls.empty());
    // Four void calls and one getter were refused, with one log line for each.
    EXPECT_EQ(logs.lines.size(), 5u);

    // A handler answering the wrong type gives the getter's empty value.
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(kGame, "getIsConnected", "()Z"));
    EXPECT_EQ(JniHelper::callStaticStringMethod(kSystem, "getBuildVersion", "()Ljava/lang/String;"), "");
    // Unlike the refused calls above, these two did run their handlers. Only the answer was
    // rejected, so any side effects of such a handler have already happened.
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(JniHelperTest, OnlySupportedSignaturesAndRealHandlersRegister) {
    auto handler = [](const JniArgs&) { return JniValue(); };
    // The rows break the form in different ways: missing or unclosed parentheses, no return type,
    // V as an argument, a class name without its closing semicolon, text after the return type,
    // and types outside the supported set (J, Object, arrays).
    for (const char* sig : {"", "V", "()", "(I", "(J)V", "(V)V", "(Ljava/lang/Object;)V",
                            "()Ljava/lang/String", "()VV", "([I)V"}) {
        SCOPED_TRACE(sig);
        EXPECT_FALSE(JniHelper::registerStaticMethod(kAds, "m", sig, handler));
    }
    // The signature is valid here, so the null handler alone causes the refusal. The lookup below
    // confirms that no entry was left behind.
    EXPECT_FALSE(JniHelper::registerStaticMethod(kAds, "m", "()V", nullptr));
    eng::JniMethodInfo info;
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, kAds, "m", "()V"));
    // I, Z and String are accepted as arguments, and V, Z and String as results. All three rows
    // share one class and method name, since the signature is part of the key.
    for (const char* sig : {"()V", "(IZLjava/lang/String;)Z", "(ZZ)Ljava/lang/String;"}) {
        SCOPED_TRACE(sig);
        EXPECT_TRUE(JniHelper::registerStaticMethod(kAds, "m", sig, handler));
    }
}

TEST_F(JniHelperTest, MethodInfoCarriesTheHandlerAndAHandlerMayChangeTheRegistry) {
    record(kGame, "loadScore", "(Ljava/lang/String;)V");
    eng::JniMethodInfo info;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kGame, "loadScore", "(Ljava/lang/String;)V"));
    EXPECT_EQ(info.classPath, kGame);
    EXPECT_EQ(info.methodName, "loadScore");
    EXPECT_EQ(info.signature, "(Ljava/lang/String;)V");
    // The looked-up info is enough to make the call, and the arguments are still checked against
    // its signature.
    JniHelper::invoke(info, {std::string("board")});
    JniHelper::invoke(info, {int32_t(1)});  // does not fit: refused
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (JniArgs{std::string("board")}));

    // A handler that removes itself while it runs finishes its call; a later call finds nothing.
    int runs = 0;
    // The handler removes its own entry and then goes on to use its captured counter. The running
    // call therefore needs its own hold on the handler; relying on the registry's entry would
    // leave it running a destroyed closure.
    JniHelper::registerStaticMethod(kAds, "show", "()V", [&](const JniArgs&) {
        JniHelper::unregisterAll();
        ++runs;
        return JniValue();
    });
    JniHelper::callStaticVoidMethod(kAds, "show", "()V");
    JniHelper::callStaticVoidMethod(kAds, "show", "()V");
    EXPECT_EQ(runs, 1);
}

}  // namespace
