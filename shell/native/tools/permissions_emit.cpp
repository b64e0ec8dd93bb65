/*
 * Turns the permission data into C++ source text that rebuilds the same catalogue and resolved
 * grant when compiled. Small helpers each render one value as a constructor expression: quote
 * makes string literals, the list helpers render braced lists, and optional_of writes std::nullopt
 * for empty optionals. emit_permission_source writes one add_manifest_N function per facility and
 * an add_resolved function, then a build_permission_data that calls them in the same order. JSON
 * values are carried as their dumped text and parsed again in the generated code through its json
 * helper.
 */
#include "permissions_emit.hpp"

#include <cstdio>
#include <sstream>

namespace pelmora::tools {
namespace {

// Escapes quote and backslash with a backslash, and turns bytes below 0x20 or from 0x7f upward
// into three-digit octal. For example, newline becomes \012 and 0xc3 becomes \303. Octal escapes
// stop after three digits, so a following digit cannot join one. The buffer of 5 holds the
// backslash, three digits and the terminator.
std::string quote(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7f) {
      char octal[5];
      std::snprintf(octal, sizeof octal, "\\%03o", byte);
      out += octal;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// For example, {"a","b"} becomes {"a", "b"}, and an empty list becomes {}.
std::string strings(const std::vector<std::string>& list) {
  std::string out = "{";
  for (std::size_t i = 0; i < list.size(); ++i)
    out += (i ? ", " : "") + quote(list[i]);
  return out + "}";
}

// Each element becomes json("...") over its dump, so the generated code parses it back into the
// same value.
std::string json_list(const std::vector<nlohmann::json>& list) {
  std::string out = "std::vector<nlohmann::json>{";
  for (std::size_t i = 0; i < list.size(); ++i) {
    out += (i ? ", " : "") + std::string("json(") + quote(list[i].dump()) + ")";
  }
  return out + "}";
}

template <typename T, typename F>
std::string optional_of(const std::optional<T>& value, F&& write) {
  return value ? write(*value) : std::string("std::nullopt");
}

std::string set_source(const PermissionSet& set) {
  return "PermissionSet{" + quote(set.identifier) + ", " + quote(set.description) + ", " +
         strings(set.members) + "}";
}

std::string permission_source(const Permission& p) {
  return "Permission{" + quote(p.identifier) + ", " + optional_of(p.description, quote) + ", " +
         strings(p.allowed_commands) + ", " + strings(p.denied_commands) + ", " +
         optional_of(p.allow_scope, json_list) + ", " + optional_of(p.deny_scope, json_list) +
         ", " +
         optional_of(p.platforms,
                     [](const auto& v) { return "std::vector<std::string>" + strings(v); }) +
         "}";
}

std::string patterns(const std::vector<GlobPattern>& list) {
  std::string out = "{";
  for (std::size_t i = 0; i < list.size(); ++i) {
    out += (i ? ", " : "") + std::string("GlobPattern{") + quote(list[i].source) + "}";
  }
  return out + "}";
}

// A scope index is written as an unsigned literal, so 3 becomes 3u.
std::string command_source(const ResolvedCommand& c) {
  return std::string("ResolvedCommand{") +
         (c.origin == CommandOrigin::local ? "CommandOrigin::local" : "CommandOrigin::remote") +
         ", " + patterns(c.windows) + ", " + patterns(c.webviews) + ", " +
         (c.scope ? std::to_string(*c.scope) + "u" : std::string("std::nullopt")) + "}";
}

// Writes one push_back line per entry, for example
// r.allowed_commands["rec|ping"].push_back(ResolvedCommand{...});. std::map iteration keeps the
// keys sorted, so the output is the same from run to run.
void emit_commands(std::ostringstream& out, const char* target,
                   const std::map<std::string, std::vector<ResolvedCommand>>& commands) {
  for (const auto& [key, entries] : commands) {
    for (const ResolvedCommand& c : entries) {
      out << "  r." << target << "[" << quote(key) << "].push_back(" << command_source(c) << ");\n";
    }
  }
}

std::string scope_source(const ResolvedScope& s) {
  return "ResolvedScope{" + json_list(s.allow) + ", " + json_list(s.deny) + "}";
}

}  // namespace

std::string emit_permission_source(const PermissionData& data) {
  std::ostringstream out;
  out << "// Generated from the permission catalogue and the grant when the program is built.\n"
         "#include \"app/access/permissions.hpp\"\n\n"
         "namespace pelmora {\n"
         "namespace {\n\n"
         "nlohmann::json json(const char* text) { return nlohmann::json::parse(text); }\n";
  // One function per manifest keeps each function small enough for the compiler's debug info.
  std::size_t index = 0;
  // index counts the functions written, and the same count is used below to call add_manifest_0
  // through add_manifest_{index-1}.
  for (const auto& [facility, manifest] : data.catalogue) {
    out << "\nvoid add_manifest_" << index++ << "(PermissionCatalogue& c) {\n"
        << "  PermissionManifest& m = c[" << quote(facility) << "];\n"
        << "  m.default_set = " << set_source(manifest.default_set) << ";\n";
    for (const auto& [id, permission] : manifest.permission_map) {
      out << "  m.permission_map.emplace(" << quote(id) << ", " << permission_source(permission)
          << ");\n";
    }
    for (const auto& [name, set] : manifest.named_sets) {
      out << "  m.named_sets.emplace(" << quote(name) << ", " << set_source(set) << ");\n";
    }
    // The schema is written only when present, so otherwise the generated manifest keeps its
    // default.
    if (manifest.scope_schema) {
      out << "  m.scope_schema = json(" << quote(manifest.scope_schema->dump()) << ");\n";
    }
    out << "}\n";
  }
  out << "\nvoid add_resolved(ResolvedPermissions& r) {\n";
  emit_commands(out, "allowed_commands", data.resolved.allowed_commands);
  emit_commands(out, "denied_commands", data.resolved.denied_commands);
  for (const auto& [scope_index, scope] : data.resolved.command_scopes) {
    out << "  r.command_scopes.emplace(" << scope_index << "u, " << scope_source(scope) << ");\n";
  }
  for (const auto& [facility, scope] : data.resolved.facility_scopes) {
    out << "  r.facility_scopes.emplace(" << quote(facility) << ", " << scope_source(scope)
        << ");\n";
  }
  // The manifests are added before the resolved grant, in the catalogue's iteration order.
  out << "}\n\n}  // namespace\n\nPermissionData build_permission_data() {\n"
         "  PermissionData data;\n";
  for (std::size_t i = 0; i < index; ++i)
    out << "  add_manifest_" << i << "(data.catalogue);\n";
  out << "  add_resolved(data.resolved);\n  return data;\n}\n\n}  // namespace pelmora\n";
  return out.str();
}

}  // namespace pelmora::tools
