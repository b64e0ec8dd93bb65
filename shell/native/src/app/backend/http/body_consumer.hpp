#pragma once
// Takes a reply body's bytes as they arrive: decoded from gzip where the reply says so, and never
// more than the exchange's cap in all.
#include <cstdint>
#include <string_view>

namespace pelmora {

class BodyConsumer {
 public:
  // The announced length (at most the cap), before any bytes of a body that has one.
  virtual void expect(std::uint64_t length) = 0;
  virtual void append(std::string_view bytes) = 0;

 protected:
  ~BodyConsumer() = default;
};

}  // namespace pelmora
