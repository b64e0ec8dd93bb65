// The command bridge's road for one page call: permission check first, then the facility that
// owns a "{facility}|{command}" name or the program's dispatcher, each call answered once.
#include "platform/command_bridge.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/context/app_context.hpp"
#include "app/embedded/embedded_files.hpp"
#include "platform/app_state.hpp"

namespace {

using namespace pelmora;
using namespace pelmora::platform;

// What reached the facility or the dispatcher in the last call.
struct Seen {
  std::string facility_command;
  nlohmann::json facility_args;
  WindowInfo* facility_window = nullptr;
  std::string dispatched;
};
// Shared by every test through the recording facility and dispatcher, so each test resets it
// before routing.
Seen seen;

// Records what reached it and answers every command it gets with {"handled":true}. The test with
// "rec|ping" shows that it receives only the part after the facility name.
class RecordingFacility : public Facility {
 public:
  [[nodiscard]] std::string_view name() const override { return "rec"; }
  void handle(std::string_view command, Invocation& invocation,
              const CommandContext& context) override {
    seen.facility_command = command;
    // std::get throws if the payload holds another alternative, and every test here sets a JSON
    // payload.
    seen.facility_args = std::get<nlohmann::json>(invocation.payload);
    seen.facility_window = context.window;
    invocation.reply.resolve(R"({"handled":true})");
  }
};

// Claims only qf_fetch. Returning false for anything else makes the bridge answer "not found", as
// the UnknownOwnCommand case expects. The invocation is moved out before it is answered, which
// shows the reply still works once ownership has left the bridge.
bool taking_dispatcher(Invocation& invocation) {
  if (invocation.command != "qf_fetch")
    return false;
  seen.dispatched = invocation.command;
  Invocation taken = std::move(invocation);  // answered later, like a running task
  taken.reply.resolve("42");
  return true;
}

// Grants a command to local origins in windows matching "main", with no webview patterns and no
// scope.
ResolvedCommand for_main(CommandOrigin origin) {
  return ResolvedCommand{origin, {GlobPattern{"main"}}, {}, std::nullopt};
}

// Replaces the permissions built from the program files with exactly two grants. tray|show is
// granted but no tray facility is registered, so that case passes the permission check and then
// ends as "not found".
std::shared_ptr<AppState> make_state() {
  auto state = std::make_shared<AppState>(build_context(program_files()));
  ResolvedPermissions& resolved = state->context.permissions.resolved;
  resolved = {};
  resolved.allowed_commands["rec|ping"] = {for_main(CommandOrigin::local)};
  resolved.allowed_commands["tray|show"] = {for_main(CommandOrigin::local)};
  state->facilities.push_back(std::make_unique<RecordingFacility>());
  state->dispatcher = taking_dispatcher;
  return state;
}

struct CallCase {
  const char* name;
  const char* command;
  bool local_origin;
  const char* window;
  InvokeAnswer expected;
};

// Names each case in gtest failure output by its name instead of a byte dump.
void PrintTo(const CallCase& c, std::ostream* out) {
  *out << c.name;
}

class CommandBridge : public testing::TestWithParam<CallCase> {};

TEST_P(CommandBridge, AnswersEachCallOnce) {
  const CallCase& c = GetParam();
  seen = {};
  const AppHandle app(make_state());

  // Counting replies checks that each call is answered exactly once, whether it is refused, not
  // found or handled.
  int answers = 0;
  std::optional<InvokeAnswer> answer;
  Invocation invocation;
  invocation.command = c.command;
  invocation.payload = nlohmann::json{{"url", "https://example.invalid/"}};
  invocation.reply = InvokeReply([&](InvokeAnswer a) {
    ++answers;
    answer = std::move(a);
  });
  // The access holds the window label, the page origin and whether that origin is local. The
  // granted commands require a local origin and the window "main".
  invocation.access = {c.window,
                       c.local_origin ? "pelmora://localhost" : "https://elsewhere.example",
                       c.local_origin};

  route_invocation(app, std::move(invocation), nullptr);

  ASSERT_EQ(answers, 1);
  EXPECT_EQ(*answer, c.expected);
}

// The ACL refusal names the full command. "Not found" comes only after the permission check has
// passed, as the tray|show and no_such_command cases show.
INSTANTIATE_TEST_SUITE_P(
    Calls, CommandBridge,
    testing::Values(CallCase{"GrantedFacilityCommand", "rec|ping", true, "main",
                             InvokeAnswer{R"({"handled":true})"}},
                    CallCase{"UngrantedFacilityCommand", "rec|pong", true, "main",
                             std::unexpected("Command rec|pong not allowed by ACL")},
                    CallCase{"GrantedForAnotherWindow", "rec|ping", true, "other",
                             std::unexpected("Command rec|ping not allowed by ACL")},
                    CallCase{"FacilityNotRegistered", "tray|show", true, "main",
                             std::unexpected("Command tray|show not found")},
                    CallCase{"OwnCommandFromOwnOrigin", "qf_fetch", true, "main",
                             InvokeAnswer{"42"}},
                    CallCase{"OwnCommandFromElsewhere", "qf_fetch", false, "main",
                             std::unexpected("Command qf_fetch not allowed by ACL")},
                    CallCase{"UnknownOwnCommand", "no_such_command", true, "main",
                             std::unexpected("Command no_such_command not found")}),
    [](const testing::TestParamInfo<CallCase>& param) { return std::string(param.param.name); });

TEST(CommandBridge, HandsTheFacilityItsCommandArgumentsAndWindow) {
  seen = {};
  const AppHandle app(make_state());
  Invocation invocation;
  invocation.command = "rec|ping";
  invocation.payload = nlohmann::json{{"url", "mailto:a@b.example"}};
  invocation.reply = InvokeReply([](InvokeAnswer) {});
  invocation.access = {"main", "pelmora://localhost", true};
  // The bridge only passes this pointer along, so a fake address is enough to compare by identity.
  auto* window = reinterpret_cast<WindowInfo*>(0x1000);  // only passed along, never used

  route_invocation(app, std::move(invocation), window);

  EXPECT_EQ(seen.facility_command, "ping");
  EXPECT_EQ(seen.facility_args, (nlohmann::json{{"url", "mailto:a@b.example"}}));
  EXPECT_EQ(seen.facility_window, window);
}

// With no dispatcher set, a granted command of the program's own gets the same "not found" answer
// as an unknown one.
TEST(CommandBridge, WithoutDispatcherOwnCommandsAreNotFound) {
  auto state = make_state();
  state->dispatcher = nullptr;
  const AppHandle app(state);
  std::optional<InvokeAnswer> answer;
  Invocation invocation;
  invocation.command = "qf_fetch";
  invocation.reply = InvokeReply([&](InvokeAnswer a) { answer = std::move(a); });
  invocation.access = {"main", "pelmora://localhost", true};
  route_invocation(app, std::move(invocation), nullptr);
  EXPECT_EQ(*answer, InvokeAnswer(std::unexpected("Command qf_fetch not found")));
}

}  // namespace
