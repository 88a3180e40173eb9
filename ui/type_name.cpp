/*
 * Turns a type's run-time name into the bare class name: it is demangled, then cut after its last
 * "::" outside template arguments.
 */
#include "ui/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Zorvan::UI {

namespace {

std::string ShortName(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    const std::string full = status == 0 && demangled ? demangled.get() : mangled;
    // The last "::" outside template arguments starts the short name.
    int depth = 0;
    std::size_t start = 0;
    // In "A::B<C::D>" the second "::" sits at depth 1 and is passed over, so start stays at 3 and
    // the result is "B<C::D>".
    for (std::size_t i = 0; i + 1 < full.size(); ++i) {
        const char c = full[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && c == ':' && full[i + 1] == ':') {
            start = i + 2;
        }
    }
    return full.substr(start);
}

}  // namespace

std::string ShortTypeName(const std::type_info& type) {
    return ShortName(type.name());
}

std::string ShortTypeName(std::type_index type) {
    return ShortName(type.name());
}

}  // namespace Zorvan::UI
