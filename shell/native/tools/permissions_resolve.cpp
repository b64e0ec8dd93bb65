/*
 * Turns a grant's permission references into per-command entries and per-facility scopes. An
 * expander walks each reference through the catalogue, replacing a set by its members recursively,
 * and collects each distinct permission once, in the order first reached. resolve_grant then gives
 * every allowed or denied command of those permissions an entry carrying the grant's origin and
 * its window and web view patterns. Scope-only permissions instead extend their facility's scope.
 * An unknown facility or permission, a set that contains itself, or a permission with both a scope
 * and commands ends resolution with an error message.
 */
#include "permissions_resolve.hpp"

#include <set>
#include <utility>
#include <vector>

namespace pelmora::tools {
namespace {

// Keeps the facility because command keys need it; the pointer refers into the catalogue, which
// must outlive the result of expansion.
struct Reached {
  std::string facility;
  const Permission* permission;
};

class Expander {
 public:
  explicit Expander(const PermissionCatalogue& catalogue) : catalogue_(catalogue) {}

  // `reference` is "{facility}:{identifier}", or a bare identifier inside `facility`.
  std::expected<void, std::string> expand(const std::string& reference,
                                          const std::string& facility) {
    // A bare reference takes the given facility: "open-url" inside "shell" becomes
    // "shell:open-url", while "fs:read" keeps owner "fs". Set members are expanded with the set's
    // owner, so bare members stay in that facility.
    const auto colon = reference.find(':');
    const std::string owner = colon == std::string::npos ? facility : reference.substr(0, colon);
    const std::string id = colon == std::string::npos ? reference : reference.substr(colon + 1);
    const std::string full = owner + ":" + id;

    const auto manifest = catalogue_.find(owner);
    if (manifest == catalogue_.end())
      return std::unexpected("unknown facility in " + full);
    const PermissionSet* set = nullptr;
    // The default set is tested first, so a named set with the same identifier is not used.
    if (id == manifest->second.default_set.identifier) {
      set = &manifest->second.default_set;
    } else if (auto named = manifest->second.named_sets.find(id);
               named != manifest->second.named_sets.end()) {
      set = &named->second;
    }
    if (set != nullptr) {
      // open_sets_ holds only the sets on the current recursion path, so A→B→A fails while a set
      // reached twice through separate branches is accepted.
      if (!open_sets_.insert(full).second)
        return std::unexpected("set " + full + " holds itself");
      for (const std::string& member : set->members) {
        if (auto done = expand(member, owner); !done)
          return done;
      }
      open_sets_.erase(full);
      return {};
    }
    const auto permission = manifest->second.permission_map.find(id);
    if (permission == manifest->second.permission_map.end()) {
      return std::unexpected("unknown permission " + full);
    }
    // seen_ stops a permission reached through several sets from adding its entries twice.
    if (seen_.insert(full).second)
      reached_.push_back({owner, &permission->second});
    return {};
  }

  [[nodiscard]] const std::vector<Reached>& reached() const { return reached_; }

 private:
  const PermissionCatalogue& catalogue_;
  std::set<std::string> open_sets_;
  std::set<std::string> seen_;
  std::vector<Reached> reached_;
};

std::vector<GlobPattern> patterns(const std::vector<std::string>& sources) {
  std::vector<GlobPattern> out;
  for (const std::string& s : sources)
    out.push_back(GlobPattern{s});
  return out;
}

}  // namespace

std::expected<ResolvedPermissions, std::string> resolve_grant(const PermissionCatalogue& catalogue,
                                                              const Grant& grant) {
  Expander expander(catalogue);
  for (const std::string& reference : grant.permissions) {
    // Top-level references need a facility, because the empty fallback would look up facility "".
    if (reference.find(':') == std::string::npos) {
      return std::unexpected("grant reference \"" + reference + "\" names no facility");
    }
    if (auto done = expander.expand(reference, ""); !done)
      return std::unexpected(done.error());
  }

  const ResolvedCommand entry{grant.origin, patterns(grant.windows), patterns(grant.webviews),
                              std::nullopt};
  ResolvedPermissions resolved;
  for (const Reached& r : expander.reached()) {
    const Permission& p = *r.permission;
    const bool has_scope = p.allow_scope.has_value() || p.deny_scope.has_value();
    const bool has_commands = !p.allowed_commands.empty() || !p.denied_commands.empty();
    if (has_scope && has_commands) {
      // Nothing in the catalogue scopes a single command; refuse rather than drop the scope.
      return std::unexpected("permission " + p.identifier + " scopes commands");
    }
    for (const std::string& command : p.allowed_commands) {
      // For example, facility "fs" and command "read_file" give the key "fs|read_file".
      resolved.allowed_commands[r.facility + "|" + command].push_back(entry);
    }
    for (const std::string& command : p.denied_commands) {
      resolved.denied_commands[r.facility + "|" + command].push_back(entry);
    }
    if (has_scope) {
      // operator[] creates the facility's scope on first use; later permissions append to it,
      // keeping duplicates.
      ResolvedScope& scope = resolved.facility_scopes[r.facility];
      if (p.allow_scope)
        scope.allow.insert(scope.allow.end(), p.allow_scope->begin(), p.allow_scope->end());
      if (p.deny_scope)
        scope.deny.insert(scope.deny.end(), p.deny_scope->begin(), p.deny_scope->end());
    }
  }
  return resolved;
}

}  // namespace pelmora::tools
