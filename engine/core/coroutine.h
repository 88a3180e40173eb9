// The C++20 coroutine library types. Where the standard library still ships them only
// as <experimental/coroutine> (the web toolchain's), the same names are brought into
// std so the engine spells them one way.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
