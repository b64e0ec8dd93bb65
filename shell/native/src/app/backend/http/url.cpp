/*
 * A state machine over the cleaned input, following the URL Standard's basic parser for http and
 * https only. Each state reads one character and may step `i` back so the next state reads it
 * again. Characters gather in `buffer` until a delimiter: the authority is split into credentials
 * and a host that goes to parse_host, and path segments, query and fragment are percent-encoded as
 * they are appended. A relative reference first takes scheme, authority, path and query from
 * `base`, and the rest of the input then adjusts them.
 */
#include "app/backend/http/url.hpp"

#include "app/backend/http/ascii.hpp"

namespace pelmora {
namespace {

// Bytes a part of the address carries percent-encoded. Every byte of a character beyond ASCII is
// one of them, so encoding byte by byte is encoding the character's UTF-8.
enum class EncodeSet { special_query, path, fragment, userinfo };

// Bytes above 0x7e count too, so DEL and every byte of a multi-byte UTF-8 character are always
// encoded.
bool c0_control_set(unsigned char b) {
  return b < 0x20 || b > 0x7e;
}

bool in_set(EncodeSet set, unsigned char b) {
  if (c0_control_set(b))
    return true;
  const auto one_of = [b](std::string_view chars) {
    return chars.find(static_cast<char>(b)) != std::string_view::npos;
  };
  // Each set adds its own printable characters to the control bytes; userinfo is the widest, so a
  // ':' or '@' inside a username becomes %3A or %40.
  switch (set) {
    case EncodeSet::fragment:
      return one_of(" \"<>`");
    case EncodeSet::special_query:
      return one_of(" \"#<>'");
    case EncodeSet::path:
      return one_of(" \"#<>?^`{}");
    case EncodeSet::userinfo:
      return one_of(" \"#<>?^`{}/:;=@[\\]|");
  }
  return false;
}

void append_encoded(std::string& out, char c, EncodeSet set) {
  const auto b = static_cast<unsigned char>(c);
  if (!in_set(set, b)) {
    out.push_back(c);
    return;
  }
  constexpr std::string_view kHex = "0123456789ABCDEF";
  out.push_back('%');
  // High nibble first: a space (0x20) becomes "%20" and the byte 0xC3 becomes "%C3".
  out.push_back(kHex[b >> 4]);
  out.push_back(kHex[b & 0xf]);
}

bool is_single_dot(std::string_view segment) {
  return segment == "." || ascii_iequals(segment, "%2e");
}

bool is_double_dot(std::string_view segment) {
  return segment == ".." || ascii_iequals(segment, ".%2e") || ascii_iequals(segment, "%2e.") ||
         ascii_iequals(segment, "%2e%2e");
}

std::uint16_t default_port(std::string_view scheme) {
  return scheme == "https" ? 443 : 80;
}

// Leading and trailing C0 controls and blanks go, and so do tabs and line breaks anywhere.
std::string cleaned(std::string_view input) {
  // Every byte up to 0x20 counts here, so spaces go from both ends while inner spaces stay for the
  // path or query to encode.
  while (!input.empty() && static_cast<unsigned char>(input.front()) <= 0x20)
    input.remove_prefix(1);
  while (!input.empty() && static_cast<unsigned char>(input.back()) <= 0x20)
    input.remove_suffix(1);
  std::string out;
  out.reserve(input.size());
  for (const char c : input) {
    if (c != '\t' && c != '\n' && c != '\r')
      out.push_back(c);
  }
  return out;
}

enum class State {
  scheme_start,
  scheme,
  no_scheme,
  special_relative_or_authority,
  special_authority_slashes,
  special_authority_ignore_slashes,
  relative,
  relative_slash,
  authority,
  host,
  port,
  path_start,
  path,
  query,
  fragment,
};

// Stands for the position just past the input, so the states see the end of input as one more
// character.
constexpr int kEof = -1;

std::unexpected<UrlError> failure(std::string reason) {
  return std::unexpected(UrlError{false, std::move(reason)});
}

// A reference without its own host takes the base's, credentials and port included.
void take_authority(Url& url, const Url& base) {
  url.username = base.username;
  url.password = base.password;
  url.host = base.host;
  url.port = base.port;
}

// "?" starts the query and "#" the fragment; false for any other character.
bool starts_query_or_fragment(int c, Url& url, State& state) {
  if (c == '?') {
    // An empty string rather than none, so "a?" keeps its query and target() still writes the "?".
    url.query = "";
    state = State::query;
    return true;
  }
  if (c == '#') {
    url.fragment = "";
    state = State::fragment;
    return true;
  }
  return false;
}

}  // namespace

std::uint16_t Url::effective_port() const {
  return port.value_or(default_port(scheme));
}

std::string Url::authority() const {
  return port ? host + ":" + std::to_string(*port) : host;
}

std::string Url::target() const {
  std::string out;
  // Each segment is preceded by "/", so a path of one empty segment gives "/".
  for (const std::string& segment : path)
    out.append("/").append(segment);
  if (query)
    out.append("?").append(*query);
  return out;
}

std::string Url::href() const {
  std::string out = scheme + "://";
  if (!username.empty() || !password.empty()) {
    out.append(username);
    if (!password.empty())
      out.append(":").append(password);
    out.append("@");
  }
  out.append(authority()).append(target());
  if (fragment)
    out.append("#").append(*fragment);
  return out;
}

std::expected<Url, UrlError> parse_url(std::string_view raw, const Url* base) {
  const std::string input = cleaned(raw);
  const std::size_t size = input.size();
  Url url;
  State state = State::scheme_start;
  std::string buffer;
  // `at_sign_seen` marks credentials already taken, `password_token_seen` the first ':' among
  // them, and `inside_brackets` keeps an IPv6 colon from starting the port.
  bool at_sign_seen = false;
  bool inside_brackets = false;
  bool password_token_seen = false;
  std::uint32_t port_value = 0;
  bool port_digits = false;

  // `i` may step back by one (or more) to read a character again in another state; size_t
  // wraps at the start of the input and the increment brings it back to 0.
  for (std::size_t i = 0;; ++i) {
    const int c = i < size ? static_cast<unsigned char>(input[i]) : kEof;
    const auto remaining_starts_with = [&](char next) {
      return i + 1 < size && input[i + 1] == next;
    };
    const bool ends_authority = c == kEof || c == '/' || c == '?' || c == '#' || c == '\\';
    switch (state) {
      case State::scheme_start:
        if (c != kEof && is_ascii_alpha(static_cast<char>(c))) {
          buffer.push_back(ascii_lower(static_cast<char>(c)));
          state = State::scheme;
        } else {
          state = State::no_scheme;
          --i;
        }
        break;
      case State::scheme:
        if (c != kEof &&
            (is_ascii_alpha(static_cast<char>(c)) || is_ascii_digit(static_cast<char>(c)) ||
             c == '+' || c == '-' || c == '.')) {
          buffer.push_back(ascii_lower(static_cast<char>(c)));
        } else if (c == ':') {
          // Other schemes fail with the flag set, so callers can tell them from a malformed
          // address.
          if (buffer != "http" && buffer != "https") {
            return std::unexpected(UrlError{true, "unsupported scheme \"" + buffer + "\""});
          }
          url.scheme = std::move(buffer);
          buffer.clear();
          // With a base of the same scheme, "http:foo" resolves against the base; otherwise the
          // slashes after the colon are optional.
          if (base != nullptr && base->scheme == url.scheme) {
            state = State::special_relative_or_authority;
          } else {
            state = State::special_authority_slashes;
          }
        } else {
          buffer.clear();
          state = State::no_scheme;
          // No colon came, so the text was not a scheme: the discarded buffer is reread from 0 as
          // a relative reference, as for "a/b".
          i = static_cast<std::size_t>(-1);  // from the start again
        }
        break;
      case State::no_scheme:
        if (base == nullptr)
          return failure("relative address without a base");
        state = State::relative;
        --i;
        break;
      case State::special_relative_or_authority:
        if (c == '/' && remaining_starts_with('/')) {
          state = State::special_authority_ignore_slashes;
          ++i;
        } else {
          state = State::relative;
          --i;
        }
        break;
      case State::special_authority_slashes:
        state = State::special_authority_ignore_slashes;
        if (c == '/' && remaining_starts_with('/'))
          ++i;
        else
          --i;
        break;
      case State::special_authority_ignore_slashes:
        if (c != '/' && c != '\\') {
          state = State::authority;
          --i;
        }
        break;
      case State::relative:
        url.scheme = base->scheme;
        if (c == '/' || c == '\\') {
          state = State::relative_slash;
          break;
        }
        // A reference without a leading slash keeps the base's host, path and query, so "?q" or
        // "#f" replaces only that part.
        take_authority(url, *base);
        url.path = base->path;
        url.query = base->query;
        if (!starts_query_or_fragment(c, url, state) && c != kEof) {
          // Any other character starts a relative path: the base's last segment goes, so "c"
          // against "/a/b" gives "/a/c".
          url.query.reset();
          if (!url.path.empty())
            url.path.pop_back();
          state = State::path;
          --i;
        }
        break;
      case State::relative_slash:
        if (c == '/' || c == '\\') {
          state = State::special_authority_ignore_slashes;
        } else {
          take_authority(url, *base);
          state = State::path;
          --i;
        }
        break;
      case State::authority:
        if (c == '@') {
          // A later "@" shows the earlier one belonged to the credentials, so it is put back,
          // encoded, before the text that followed it.
          if (at_sign_seen)
            buffer.insert(0, "%40");
          at_sign_seen = true;
          for (const char b : buffer) {
            // Only the first ':' splits user from password; later ones go into the password as
            // %3A.
            if (b == ':' && !password_token_seen) {
              password_token_seen = true;
              continue;
            }
            append_encoded(password_token_seen ? url.password : url.username, b,
                           EncodeSet::userinfo);
          }
          buffer.clear();
        } else if (ends_authority) {
          if (at_sign_seen && buffer.empty())
            return failure("no host after the credentials");
          // Steps back over the buffered text and the delimiter so the host state rereads them;
          // "a:8" is reread as host "a" and port 8.
          i -= buffer.size() + 1;
          buffer.clear();
          state = State::host;
        } else {
          buffer.push_back(static_cast<char>(c));
        }
        break;
      case State::host:
        if ((c == ':' && !inside_brackets) || ends_authority) {
          if (buffer.empty())
            return failure("no host");
          auto host = parse_host(buffer);
          if (!host)
            return std::unexpected(std::move(host.error()));
          url.host = std::move(*host);
          buffer.clear();
          if (c == ':') {
            state = State::port;
          } else {
            state = State::path_start;
            --i;
          }
        } else {
          if (c == '[')
            inside_brackets = true;
          if (c == ']')
            inside_brackets = false;
          buffer.push_back(static_cast<char>(c));
        }
        break;
      case State::port:
        if (c != kEof && is_ascii_digit(static_cast<char>(c))) {
          port_value = port_value * 10 + static_cast<std::uint32_t>(c - '0');
          port_digits = true;
          if (port_value > 65535)
            return failure("port out of range");
        } else if (ends_authority) {
          if (port_digits) {
            const auto port = static_cast<std::uint16_t>(port_value);
            url.port = port == default_port(url.scheme) ? std::nullopt : std::optional(port);
          }
          state = State::path_start;
          --i;
        } else {
          return failure("invalid port");
        }
        break;
      case State::path_start:
        state = State::path;
        if (c != '/' && c != '\\')
          --i;
        break;
      case State::path:
        if (c == kEof || c == '/' || c == '\\' || c == '?' || c == '#') {
          const bool slash = c == '/' || c == '\\';
          // Dot segments resolve as they end: ".." drops the last segment and "." adds none, and
          // at the end of the path either leaves an empty segment, so "/a/b/.." targets "/a/".
          if (is_double_dot(buffer)) {
            if (!url.path.empty())
              url.path.pop_back();
            if (!slash)
              url.path.emplace_back();
          } else if (is_single_dot(buffer)) {
            if (!slash)
              url.path.emplace_back();
          } else {
            url.path.push_back(std::move(buffer));
          }
          buffer.clear();
          starts_query_or_fragment(c, url, state);
        } else {
          append_encoded(buffer, static_cast<char>(c), EncodeSet::path);
        }
        break;
      case State::query:
        if (c == '#') {
          url.fragment = "";
          state = State::fragment;
        } else if (c != kEof) {
          // '#' is caught above so it ends the query; the special-query set also encodes the
          // apostrophe.
          append_encoded(*url.query, static_cast<char>(c), EncodeSet::special_query);
        }
        break;
      case State::fragment:
        if (c != kEof)
          append_encoded(*url.fragment, static_cast<char>(c), EncodeSet::fragment);
        break;
    }
    // Stops after an end-of-input pass that did not step back; a state that moved `i` back lets
    // the next state see the end too.
    if (i == size)
      break;
  }
  return url;
}

}  // namespace pelmora
