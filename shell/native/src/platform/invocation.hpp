#pragma once
// A page's call of a command, as the command bridge hands it to a dispatcher.
#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace pelmora::platform {

// The bridge normally carries a JSON argument object; a raw-bytes call carries bytes.
using InvokePayload = std::variant<nlohmann::json, std::vector<std::uint8_t>>;

// What the bridge knows about the caller, taken from what the web view has committed.
struct InvokeAccess {
  std::string window_label;
  std::string origin;  // serialised origin of the calling document, e.g. "pelmora://localhost"
  bool local_origin = false;  // true when the origin is the application's own
};

// The one answer of an invocation: the result as JSON text, or an error message.
using InvokeAnswer = std::expected<std::string, std::string>;

// Reply channel of an invocation. Move-only, answered at most once; may be answered from any
// thread: the bridge delivers the answer to the page on the main thread. An invocation whose
// reply is dropped unanswered is never answered (the page's promise stays pending).
class InvokeReply {
 public:
  using Sink = std::function<void(InvokeAnswer)>;

  InvokeReply() = default;
  explicit InvokeReply(Sink sink) : sink_(std::move(sink)) {}
  InvokeReply(InvokeReply&& other) noexcept : sink_(std::exchange(other.sink_, nullptr)) {}
  InvokeReply& operator=(InvokeReply&& other) noexcept {
    sink_ = std::exchange(other.sink_, nullptr);
    return *this;
  }
  InvokeReply(const InvokeReply&) = delete;
  InvokeReply& operator=(const InvokeReply&) = delete;
  ~InvokeReply() = default;

  // Resolve with a JSON text (the page receives the parsed value).
  void resolve(std::string json_text) { answer(InvokeAnswer{std::move(json_text)}); }
  // Reject with a plain text (the page receives the string itself).
  void reject(std::string message) { answer(std::unexpected(std::move(message))); }

  [[nodiscard]] bool answered() const { return !sink_; }

 private:
  void answer(InvokeAnswer a) {
    if (auto sink = std::exchange(sink_, nullptr))
      sink(std::move(a));
  }
  Sink sink_;
};

struct Invocation {
  std::string command;  // full name as called, e.g. "qf_fetch" or "opener|open_url"
  InvokePayload payload;
  InvokeReply reply;
  InvokeAccess access;
};

// The program's command dispatcher. Returns true when it took the invocation (it then has moved
// it out and answers it later), false when it declined it (the bridge then rejects with
// "Command {name} not found").
using CommandDispatcher = bool (*)(Invocation& invocation);

}  // namespace pelmora::platform
