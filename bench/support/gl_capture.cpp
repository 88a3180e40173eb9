/*
 * Records a frame's GL calls on their way to the driver, then issues them again with plain shaders
 * in place of the game's. Install fills `real` with the driver's pointers and aims libepoxy's at
 * Hooks, whose functions reach the live capture through g_capture. State, uploads and draws go
 * through Add, which stores a Command, copies its payload into bytes_ and updates counts_. Replay
 * walks the commands in order through `real`, so nothing it issues is recorded, and swaps each
 * game program for one from FloorProgram. A frame runs as BeginFrame, the game's drawing, then
 * Replay, which ends by carrying out the deferred deletions.
 */
#include "bench/support/gl_capture.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstring>
#include <stdexcept>

// The entry points recorded, each as X(name).
// clang-format off
#define ZORVAN_GL_HOOKS(X) \
    X(Enable) X(Disable) X(BlendFunc) X(BlendFuncSeparate) X(DepthMask) X(DepthFunc) X(CullFace) \
    X(FrontFace) X(ColorMask) X(Viewport) X(Scissor) X(BindFramebuffer) X(ClearColor) \
    X(Clear) X(BindVertexArray) X(BindBuffer) X(ActiveTexture) X(BindTexture) X(PixelStorei) \
    X(BufferData) X(BufferSubData) X(TexSubImage2D) X(UseProgram) X(GetUniformLocation) \
    X(Uniform1i) X(Uniform1f) X(Uniform2fv) X(Uniform3fv) X(Uniform4fv) X(UniformMatrix3fv) \
    X(UniformMatrix4fv) X(DrawElements) X(DrawArrays) X(DeleteBuffers) X(DeleteVertexArrays) \
    X(DeleteTextures) X(DeleteFramebuffers) X(DeleteProgram)
// clang-format on

namespace bench {

// The order carries no meaning, as the values are matched by name. A new recorded call needs an
// Add in Hooks, a case in Replay and a look at the switch in Add, whose default counts it as a
// state change.
enum class GlCapture::Op : std::uint8_t {
    Enable,
    Disable,
    BlendFunc,
    BlendFuncSeparate,
    DepthMask,
    DepthFunc,
    CullFace,
    FrontFace,
    ColorMask,
    Viewport,
    Scissor,
    BindFramebuffer,
    ClearColor,
    Clear,
    BindVertexArray,
    BindBuffer,
    ActiveTexture,
    BindTexture,
    PixelStorei,
    BufferData,
    BufferSubData,
    TexSubImage2D,
    UseProgram,
    Model,
    ViewProj,
    ScreenSize,
    DrawElements,
    DrawArrays,
    // Held-back deletions (not replayed as commands).
    DeleteBuffer,
    DeleteVertexArray,
    DeleteTexture,
    DeleteFramebuffer,
    DeleteProgram,
};

// One recorded call. The slots of `a` hold the arguments in the order the recorder passed them,
// and Replay reads them back by the same positions, so the two must change together. TexSubImage2D
// fills all eight.
struct GlCapture::Command {
    Op op;
    std::int64_t a[8];
    // An offset into bytes_ and not a pointer, because bytes_ may move its storage as later calls
    // append to it.
    std::int64_t dataAt = 0;
    std::int64_t dataBytes = -1;  // -1: no data
};

// The plain program that stands in for one game program. A location of -1 is GL's answer for a
// uniform the program lacks, and Replay skips those.
struct GlCapture::Program {
    GLuint id = 0;
    GLint model = -1;
    GLint viewProj = -1;
    GLint screenSize = -1;
};

namespace {

// The hooks are plain functions with no object argument, so they find the capture here. Non-null
// from Install until the destructor has put the entry points back.
GlCapture* g_capture = nullptr;

// The driver's own entry points, behind the recorders.
struct Real {
    // The macros paste each name of ZORVAN_GL_HOOKS into real.name and Hooks::name, so a name
    // added to the list needs a member here and a function in Hooks. A member left out of the list
    // would stay null.
    PFNGLENABLEPROC Enable;
    PFNGLDISABLEPROC Disable;
    PFNGLBLENDFUNCPROC BlendFunc;
    PFNGLBLENDFUNCSEPARATEPROC BlendFuncSeparate;
    PFNGLDEPTHMASKPROC DepthMask;
    PFNGLDEPTHFUNCPROC DepthFunc;
    PFNGLCULLFACEPROC CullFace;
    PFNGLFRONTFACEPROC FrontFace;
    PFNGLCOLORMASKPROC ColorMask;
    PFNGLVIEWPORTPROC Viewport;
    PFNGLSCISSORPROC Scissor;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer;
    PFNGLCLEARCOLORPROC ClearColor;
    PFNGLCLEARPROC Clear;
    PFNGLBINDVERTEXARRAYPROC BindVertexArray;
    PFNGLBINDBUFFERPROC BindBuffer;
    PFNGLACTIVETEXTUREPROC ActiveTexture;
    PFNGLBINDTEXTUREPROC BindTexture;
    PFNGLPIXELSTOREIPROC PixelStorei;
    PFNGLBUFFERDATAPROC BufferData;
    PFNGLBUFFERSUBDATAPROC BufferSubData;
    PFNGLTEXSUBIMAGE2DPROC TexSubImage2D;
    PFNGLUSEPROGRAMPROC UseProgram;
    PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation;
    PFNGLUNIFORM1IPROC Uniform1i;
    PFNGLUNIFORM1FPROC Uniform1f;
    PFNGLUNIFORM2FVPROC Uniform2fv;
    PFNGLUNIFORM3FVPROC Uniform3fv;
    PFNGLUNIFORM4FVPROC Uniform4fv;
    PFNGLUNIFORMMATRIX3FVPROC UniformMatrix3fv;
    PFNGLUNIFORMMATRIX4FVPROC UniformMatrix4fv;
    PFNGLDRAWELEMENTSPROC DrawElements;
    PFNGLDRAWARRAYSPROC DrawArrays;
    PFNGLDELETEBUFFERSPROC DeleteBuffers;
    PFNGLDELETEVERTEXARRAYSPROC DeleteVertexArrays;
    PFNGLDELETETEXTURESPROC DeleteTextures;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers;
    PFNGLDELETEPROGRAMPROC DeleteProgram;
} real;

// Looks the name up through SDL and not through libepoxy's pointer, so the slot gets the driver's
// function even though that pointer is about to be replaced. Needs a current context.
template <class F>
void Resolve(F& slot, const char* name) {
    slot = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    if (slot == nullptr) {
        throw std::runtime_error(std::string("no GL entry point ") + name);
    }
}

// Keeps a float's exact bit pattern in an integer slot, where a plain conversion would cut 0.5 to
// 0. For example 1.0f is stored as 0x3F800000, and Float turns it back into 1.0f.
std::int64_t Bits(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float Float(std::int64_t bits) {
    const auto u = static_cast<std::uint32_t>(bits);
    float f = 0.f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// Bytes per pixel when each channel is one unsigned byte, which is the one case TexSubImage2D asks
// about. Formats not listed count as four channels, as GL_RGBA has.
int Components(GLenum format) {
    switch (format) {
        case GL_RED:
        case GL_ALPHA:
        case GL_LUMINANCE:
            return 1;
        case GL_RG:
        case GL_LUMINANCE_ALPHA:
            return 2;
        case GL_RGB:
            return 3;
        default:
            return 4;
    }
}

}  // namespace

// The recorders: each notes its call, then makes it.
struct Hooks {
    using Op = GlCapture::Op;
    // Valid only while a capture is installed, as g_capture is dereferenced unchecked.
    static GlCapture& c() { return *g_capture; }

    static void Enable(GLenum cap) {
        c().Add(Op::Enable, {cap});
        real.Enable(cap);
    }
    static void Disable(GLenum cap) {
        c().Add(Op::Disable, {cap});
        real.Disable(cap);
    }
    static void BlendFunc(GLenum s, GLenum d) {
        c().Add(Op::BlendFunc, {s, d});
        real.BlendFunc(s, d);
    }
    static void BlendFuncSeparate(GLenum a, GLenum b, GLenum x, GLenum y) {
        c().Add(Op::BlendFuncSeparate, {a, b, x, y});
        real.BlendFuncSeparate(a, b, x, y);
    }
    static void DepthMask(GLboolean on) {
        c().Add(Op::DepthMask, {on});
        real.DepthMask(on);
    }
    static void DepthFunc(GLenum f) {
        c().Add(Op::DepthFunc, {f});
        real.DepthFunc(f);
    }
    static void CullFace(GLenum f) {
        c().Add(Op::CullFace, {f});
        real.CullFace(f);
    }
    static void FrontFace(GLenum f) {
        c().Add(Op::FrontFace, {f});
        real.FrontFace(f);
    }
    static void ColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
        c().Add(Op::ColorMask, {r, g, b, a});
        real.ColorMask(r, g, b, a);
    }
    static void Viewport(GLint x, GLint y, GLsizei w, GLsizei h) {
        c().Add(Op::Viewport, {x, y, w, h});
        real.Viewport(x, y, w, h);
    }
    static void Scissor(GLint x, GLint y, GLsizei w, GLsizei h) {
        c().Add(Op::Scissor, {x, y, w, h});
        real.Scissor(x, y, w, h);
    }
    static void BindFramebuffer(GLenum target, GLuint fbo) {
        c().Add(Op::BindFramebuffer, {target, fbo});
        real.BindFramebuffer(target, fbo);
    }
    static void ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
        c().Add(Op::ClearColor, {Bits(r), Bits(g), Bits(b), Bits(a)});
        real.ClearColor(r, g, b, a);
    }
    static void Clear(GLbitfield mask) {
        c().Add(Op::Clear, {mask});
        real.Clear(mask);
    }
    static void BindVertexArray(GLuint vao) {
        c().Add(Op::BindVertexArray, {vao});
        real.BindVertexArray(vao);
    }
    static void BindBuffer(GLenum target, GLuint buffer) {
        c().Add(Op::BindBuffer, {target, buffer});
        real.BindBuffer(target, buffer);
    }
    static void ActiveTexture(GLenum unit) {
        c().Add(Op::ActiveTexture, {unit});
        real.ActiveTexture(unit);
    }
    static void BindTexture(GLenum target, GLuint texture) {
        c().Add(Op::BindTexture, {target, texture});
        real.BindTexture(target, texture);
    }
    static void PixelStorei(GLenum name, GLint value) {
        // Remembered as well as recorded, because TexSubImage2D needs the alignment in force to
        // work out how many bytes to copy.
        if (name == GL_UNPACK_ALIGNMENT) {
            c().unpackAlignment_ = value;
        }
        c().Add(Op::PixelStorei, {name, value});
        real.PixelStorei(name, value);
    }
    static void BufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
        // Null data means the game only reserves storage. Passing 0 bytes keeps that out of
        // uploadBytes, and the replay hands the driver null again, with the size from the second
        // slot.
        c().Add(Op::BufferData, {target, size, usage}, data, data ? static_cast<std::size_t>(size) : 0);
        real.BufferData(target, size, data, usage);
    }
    static void BufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
        c().Add(Op::BufferSubData, {target, offset, size}, data, static_cast<std::size_t>(size));
        real.BufferSubData(target, offset, size, data);
    }
    static void TexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h,
                              GLenum format, GLenum type, const void* pixels) {
        std::size_t bytes = 0;
        if (pixels != nullptr && type == GL_UNSIGNED_BYTE) {
            // At least 1, since the rounding below divides by it.
            const std::size_t align = static_cast<std::size_t>(std::max(1, c().unpackAlignment_));
            const std::size_t row =
                static_cast<std::size_t>(w) * static_cast<std::size_t>(Components(format));
            // GL starts each row on a multiple of the alignment but reads no padding after the
            // last row, so the last is added bare to avoid copying past the caller's pixels. For 3
            // by 2 GL_RGB pixels at alignment 4, a row is 9 bytes, padded to 12, giving 12 + 9 =
            // 21.
            bytes = ((row + align - 1) / align * align) * static_cast<std::size_t>(h - 1) + row;
        }
        // With h at 0 the h - 1 above wraps to a huge unsigned number, so that result is dropped
        // here.
        c().Add(Op::TexSubImage2D, {target, level, x, y, w, h, format, type}, pixels, h > 0 ? bytes : 0);
        real.TexSubImage2D(target, level, x, y, w, h, format, type, pixels);
    }
    static void UseProgram(GLuint program) {
        // Kept outside the command list because Name needs it for uniform calls and Replay binds
        // it again at the end.
        c().gameProgram_ = program;
        c().Add(Op::UseProgram, {program});
        real.UseProgram(program);
    }
    static GLint GetUniformLocation(GLuint program, const GLchar* name) {
        // The driver goes first, as its answer is half of the key. Locations are numbered
        // separately in each program, so the program must be in the key too.
        const GLint loc = real.GetUniformLocation(program, name);
        c().uniformNames_[{program, loc}] = name;
        return loc;
    }
    // Finds the name behind a location in the game's current program, which is the one glUniform
    // calls act on. Null if the game did not look that location up through the hook.
    static const std::string* Name(GLint loc) {
        const auto it = c().uniformNames_.find({c().gameProgram_, loc});
        return it == c().uniformNames_.end() ? nullptr : &it->second;
    }
    static void Uniform1i(GLint loc, GLint v) {
        // Counted and forwarded but not recorded, as the replay's shaders have no use for it. The
        // same goes for the other uniform calls, apart from the three transforms picked out by
        // name below.
        ++c().counts_.gameUniforms;
        real.Uniform1i(loc, v);
    }
    static void Uniform1f(GLint loc, GLfloat v) {
        ++c().counts_.gameUniforms;
        real.Uniform1f(loc, v);
    }
    static void Uniform2fv(GLint loc, GLsizei n, const GLfloat* v) {
        ++c().counts_.gameUniforms;
        // The replay's u_screenSize is a single vec2, so just a single-element call is recorded,
        // with a payload of two floats.
        if (const std::string* name = Name(loc); name && *name == "u_screenSize" && n == 1) {
            c().Add(Op::ScreenSize, {}, v, 2 * sizeof(float));
        }
        real.Uniform2fv(loc, n, v);
    }
    static void Uniform3fv(GLint loc, GLsizei n, const GLfloat* v) {
        ++c().counts_.gameUniforms;
        real.Uniform3fv(loc, n, v);
    }
    static void Uniform4fv(GLint loc, GLsizei n, const GLfloat* v) {
        ++c().counts_.gameUniforms;
        real.Uniform4fv(loc, n, v);
    }
    static void UniformMatrix3fv(GLint loc, GLsizei n, GLboolean t, const GLfloat* v) {
        ++c().counts_.gameUniforms;
        real.UniformMatrix3fv(loc, n, t, v);
    }
    static void UniformMatrix4fv(GLint loc, GLsizei n, GLboolean t, const GLfloat* v) {
        ++c().counts_.gameUniforms;
        // The replay uploads one matrix with GL_FALSE for transpose, so arrays and transposed
        // matrices are not recorded. The payload is 16 floats, 64 bytes.
        if (const std::string* name = Name(loc); name && n == 1 && !t) {
            if (*name == "u_model") {
                c().Add(Op::Model, {}, v, 16 * sizeof(float));
            } else if (*name == "u_viewProj") {
                c().Add(Op::ViewProj, {}, v, 16 * sizeof(float));
            }
        }
        real.UniformMatrix4fv(loc, n, t, v);
    }
    static void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* offset) {
        // With an index buffer bound, `offset` is a byte position in that buffer and not an
        // address, so it is stored as a number and needs no payload.
        c().Add(Op::DrawElements, {mode, count, type, reinterpret_cast<std::intptr_t>(offset)});
        real.DrawElements(mode, count, type, offset);
    }
    static void DrawArrays(GLenum mode, GLint first, GLsizei count) {
        c().Add(Op::DrawArrays, {mode, first, count});
        real.DrawArrays(mode, first, count);
    }
    // Copies the names, since the caller's array may be gone by the time they are used, and leaves
    // the driver uncalled. The names thus stay taken, and GL cannot hand one out again for a new
    // object before FlushDeletions runs.
    static void Defer(Op op, GLsizei n, const GLuint* names) {
        for (GLsizei i = 0; i < n; ++i) {
            c().deletions_.emplace_back(op, names[i]);
        }
    }
    static void DeleteBuffers(GLsizei n, const GLuint* names) { Defer(Op::DeleteBuffer, n, names); }
    static void DeleteVertexArrays(GLsizei n, const GLuint* names) { Defer(Op::DeleteVertexArray, n, names); }
    static void DeleteTextures(GLsizei n, const GLuint* names) { Defer(Op::DeleteTexture, n, names); }
    static void DeleteFramebuffers(GLsizei n, const GLuint* names) { Defer(Op::DeleteFramebuffer, n, names); }
    static void DeleteProgram(GLuint program) { Defer(Op::DeleteProgram, 1, &program); }
};

GlCapture::GlCapture(bool es) : es_(es) {}

// Needs the context still current if this capture was installed, since it deletes GL objects.
GlCapture::~GlCapture() {
    // A capture that was not installed has nothing to undo, and must leave another capture's hooks
    // alone.
    if (g_capture != this) {
        return;
    }
    // Runs before the loop below: for each game program it deletes, it also deletes the replay's
    // program and drops it from programs_, so the loop does not delete that one twice.
    FlushDeletions();
    for (auto& [game, floor] : programs_) {
        real.DeleteProgram(floor.id);
    }
// Points libepoxy straight at the driver again. This comes before g_capture is cleared, because a
// hook called with g_capture null would dereference it.
#define ZORVAN_UNHOOK(name) epoxy_gl##name = real.name;
    ZORVAN_GL_HOOKS(ZORVAN_UNHOOK)
#undef ZORVAN_UNHOOK
    g_capture = nullptr;
}

void GlCapture::Install() {
    // `real` and g_capture are shared by the whole process, so a second capture would take over
    // the first one's calls.
    if (g_capture != nullptr) {
        throw std::logic_error("one GL capture at a time");
    }
    // Set before the first pointer is swapped, so that a hook finds a capture from the moment it
    // can be called.
    g_capture = this;
// For each name the driver's function is saved first and the hook put in place second, since the
// hook forwards through the saved pointer.
#define ZORVAN_HOOK(name)           \
    Resolve(real.name, "gl" #name); \
    epoxy_gl##name = &Hooks::name;
    ZORVAN_GL_HOOKS(ZORVAN_HOOK)
#undef ZORVAN_HOOK
}

// Stores one call. `args` may hold at most eight values, the size of Command::a, and this is not
// checked. `data` is copied at once, because GL lets the caller reuse its memory as soon as the
// call returns.
void GlCapture::Add(Op op, std::initializer_list<std::int64_t> args, const void* data, std::size_t bytes) {
    Command command{op, {}};
    std::size_t i = 0;
    for (const std::int64_t a : args) {
        command.a[i++] = a;
    }
    if (data != nullptr && bytes > 0) {
        // The payload starts where bytes_ ends now, so this must be read before the insert. If
        // bytes_ holds 64 bytes, a new 8-byte payload gets dataAt 64 and dataBytes 8.
        command.dataAt = static_cast<std::int64_t>(bytes_.size());
        command.dataBytes = static_cast<std::int64_t>(bytes);
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + bytes);
    }
    commands_.push_back(command);
    switch (op) {
        case Op::DrawElements:
        case Op::DrawArrays:
            counts_.draws += 1;
            // The count sits in a different slot for each call: DrawArrays has the first vertex in
            // a[1] and the count in a[2], so drawing 3 vertices from vertex 6 adds 3.
            counts_.indices +=
                static_cast<std::uint64_t>(op == Op::DrawElements ? command.a[1] : command.a[2]);
            break;
        case Op::UseProgram:
            counts_.programSwitches += 1;
            break;
        case Op::BindTexture:
            counts_.textureBinds += 1;
            break;
        case Op::BufferData:
        case Op::BufferSubData:
        case Op::TexSubImage2D:
            counts_.uploadBytes += bytes;
            break;
        // Recorded for the replay but left out of the counters. The transforms are already in
        // gameUniforms, counted by their hooks.
        case Op::Model:
        case Op::ViewProj:
        case Op::ScreenSize:
        case Op::BindVertexArray:
        case Op::BindBuffer:
        case Op::ActiveTexture:
        case Op::PixelStorei:
            break;
        default:
            // Everything not named above lands here, which includes Clear, ClearColor and
            // BindFramebuffer.
            counts_.stateChanges += 1;
            break;
    }
}

// Drops the last frame's calls, payloads and counts. The current program, the unpack alignment,
// the uniform names and the replay's programs stay, since the GL state and objects they mirror
// outlive a frame.
void GlCapture::BeginFrame() {
    commands_.clear();
    bytes_.clear();
    counts_ = {};
}

// Returns the replay's program for a game program, building it on first use and keeping it until
// FlushDeletions removes it. The first replay that meets a program therefore also pays for
// compiling and linking.
GlCapture::Program& GlCapture::FloorProgram(std::uint32_t gameProgram) {
    auto [it, added] = programs_.try_emplace(gameProgram);
    Program& p = it->second;
    if (!added) {
        return p;
    }
    // The game's program says how it places vertices: in the world, in canvas pixels or
    // already in clip space (full-screen passes, the sky).
    Kind kind = Kind::Clip;
    // World wins whatever order the names come in: if u_screenSize is met first, a later
    // u_viewProj still replaces Screen, and once World is set the second test cannot undo it. With
    // neither name the kind stays Clip.
    for (const auto& [key, name] : uniformNames_) {
        if (key.first == gameProgram && name == "u_viewProj") {
            kind = Kind::World;
        } else if (key.first == gameProgram && name == "u_screenSize" && kind != Kind::World) {
            kind = Kind::Screen;
        }
    }
    // The version line must come first in a shader, so both sources start with this. ES has no
    // default float precision in fragment shaders, hence the precision line.
    const std::string prologue = es_ ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    // The replay draws with the game's own vertex arrays, so the position has to be at attribute 0
    // in them.
    std::string vertex = prologue + "layout(location = 0) in vec3 a_position;\n";
    switch (kind) {
        case Kind::World:
            vertex +=
                "uniform mat4 u_model;\nuniform mat4 u_viewProj;\n"
                "void main() { gl_Position = u_viewProj * (u_model * vec4(a_position, 1.0)); }\n";
            break;
        case Kind::Screen:
            // Maps 0 to -1 and the full size to +1: on a canvas 800 wide, x = 200 gives 0.25 * 2 -
            // 1 = -0.5.
            vertex +=
                "uniform vec2 u_screenSize;\n"
                "void main() { gl_Position = vec4(a_position.xy / u_screenSize * 2.0 - 1.0, 0.0, 1.0); }\n";
            break;
        case Kind::Clip:
            // The depth lies just inside the far plane, so these passes fall behind nearly all
            // other geometry.
            vertex += "void main() { gl_Position = vec4(a_position.xy, 0.999999, 1.0); }\n";
            break;
    }
    const std::string fragment =
        prologue + "out vec4 o_color;\nvoid main() { o_color = vec4(0.5, 0.55, 0.6, 1.0); }\n";
    const auto compile = [](GLenum type, const std::string& source) {
        const GLuint shader = glCreateShader(type);
        const char* text = source.c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        return shader;
    };
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    GLint linked = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &linked);
    // The linked program keeps its code, and attached shaders are freed with the program, so the
    // handles can go now, whether or not the link succeeded.
    glDeleteShader(vs);
    glDeleteShader(fs);
    // Compile results are not queried one by one, as a shader that failed to compile makes the
    // link fail too.
    if (!linked) {
        throw std::runtime_error("the replay's program did not link");
    }
    // Asked through `real`, because the hook would add the replay's own program to uniformNames_.
    p.model = real.GetUniformLocation(p.id, "u_model");
    p.viewProj = real.GetUniformLocation(p.id, "u_viewProj");
    p.screenSize = real.GetUniformLocation(p.id, "u_screenSize");
    return p;
}

// Issues the commands in recorded order, each with the state the ones before it left. It leaves
// commands_ and counts_ as they are, so frameCounts still describes the game's frame afterwards.
void GlCapture::Replay() {
    // Points into programs_, a std::map, whose entries do not move when FloorProgram adds others.
    // Null until the frame's first UseProgram and after a switch to program 0.
    const Program* current = nullptr;
    const auto data = [&](const Command& c) -> const void* {
        // Null for a call recorded without a payload. The pointer holds for the whole replay
        // because nothing is appended to bytes_ during it.
        return c.dataBytes >= 0 ? bytes_.data() + c.dataAt : nullptr;
    };
    // These two undo the widening to 64 bits. Negative values survive it: a viewport x of -8 is
    // stored as -8 and comes back as -8.
    const auto u = [](std::int64_t v) { return static_cast<GLenum>(v); };
    const auto i = [](std::int64_t v) { return static_cast<GLint>(v); };
    for (const Command& c : commands_) {
        const std::int64_t* a = c.a;
        switch (c.op) {
            case Op::Enable:
                real.Enable(u(a[0]));
                break;
            case Op::Disable:
                real.Disable(u(a[0]));
                break;
            case Op::BlendFunc:
                real.BlendFunc(u(a[0]), u(a[1]));
                break;
            case Op::BlendFuncSeparate:
                real.BlendFuncSeparate(u(a[0]), u(a[1]), u(a[2]), u(a[3]));
                break;
            case Op::DepthMask:
                real.DepthMask(static_cast<GLboolean>(a[0]));
                break;
            case Op::DepthFunc:
                real.DepthFunc(u(a[0]));
                break;
            case Op::CullFace:
                real.CullFace(u(a[0]));
                break;
            case Op::FrontFace:
                real.FrontFace(u(a[0]));
                break;
            case Op::ColorMask:
                real.ColorMask(static_cast<GLboolean>(a[0]), static_cast<GLboolean>(a[1]),
                               static_cast<GLboolean>(a[2]), static_cast<GLboolean>(a[3]));
                break;
            case Op::Viewport:
                real.Viewport(i(a[0]), i(a[1]), i(a[2]), i(a[3]));
                break;
            case Op::Scissor:
                real.Scissor(i(a[0]), i(a[1]), i(a[2]), i(a[3]));
                break;
            case Op::BindFramebuffer:
                real.BindFramebuffer(u(a[0]), u(a[1]));
                break;
            case Op::ClearColor:
                real.ClearColor(Float(a[0]), Float(a[1]), Float(a[2]), Float(a[3]));
                break;
            case Op::Clear:
                real.Clear(static_cast<GLbitfield>(a[0]));
                break;
            case Op::BindVertexArray:
                real.BindVertexArray(u(a[0]));
                break;
            case Op::BindBuffer:
                real.BindBuffer(u(a[0]), u(a[1]));
                break;
            case Op::ActiveTexture:
                real.ActiveTexture(u(a[0]));
                break;
            case Op::BindTexture:
                real.BindTexture(u(a[0]), u(a[1]));
                break;
            case Op::PixelStorei:
                real.PixelStorei(u(a[0]), i(a[1]));
                break;
            case Op::BufferData:
                real.BufferData(u(a[0]), a[1], data(c), u(a[2]));
                break;
            case Op::BufferSubData:
                real.BufferSubData(u(a[0]), a[1], a[2], data(c));
                break;
            case Op::TexSubImage2D:
                real.TexSubImage2D(u(a[0]), i(a[1]), i(a[2]), i(a[3]), i(a[4]), i(a[5]), u(a[6]), u(a[7]),
                                   data(c));
                break;
            case Op::UseProgram:
                current = a[0] == 0 ? nullptr : &FloorProgram(static_cast<std::uint32_t>(a[0]));
                real.UseProgram(current ? current->id : 0);
                break;
            case Op::Model:
                // Uniform values live in the program object, so a matrix the game does not send
                // again next frame is still set in the replay's program from the last replay.
                if (current && current->model >= 0) {
                    real.UniformMatrix4fv(current->model, 1, GL_FALSE, static_cast<const GLfloat*>(data(c)));
                }
                break;
            case Op::ViewProj:
                if (current && current->viewProj >= 0) {
                    real.UniformMatrix4fv(current->viewProj, 1, GL_FALSE,
                                          static_cast<const GLfloat*>(data(c)));
                }
                break;
            case Op::ScreenSize:
                if (current && current->screenSize >= 0) {
                    real.Uniform2fv(current->screenSize, 1, static_cast<const GLfloat*>(data(c)));
                }
                break;
            case Op::DrawElements:
                real.DrawElements(u(a[0]), i(a[1]), u(a[2]), reinterpret_cast<const void*>(a[3]));
                break;
            case Op::DrawArrays:
                real.DrawArrays(u(a[0]), i(a[1]), i(a[2]));
                break;
            default:
                break;
        }
    }
    // The renderer expects its own program bound, as its frame left it.
    real.UseProgram(gameProgram_);
    // Comes after every command that may use a held-back name, and after the game's program is
    // bound: GL keeps a deleted program alive while it is current, but would refuse to bind one
    // already gone.
    FlushDeletions();
}

// Makes the deletions the Hooks held back, in the game's order. They go through `real`, as the
// hooked calls would only queue them again.
void GlCapture::FlushDeletions() {
    for (const auto& [op, name] : deletions_) {
        switch (op) {
            case Op::DeleteBuffer:
                real.DeleteBuffers(1, &name);
                break;
            case Op::DeleteVertexArray:
                real.DeleteVertexArrays(1, &name);
                break;
            case Op::DeleteTexture:
                real.DeleteTextures(1, &name);
                break;
            case Op::DeleteFramebuffer:
                real.DeleteFramebuffers(1, &name);
                break;
            case Op::DeleteProgram:
                real.DeleteProgram(name);
                // The replay's program goes with the game's. GL may give the freed name to a new
                // program, which must then get a replay program built from its own uniforms.
                if (auto it = programs_.find(name); it != programs_.end()) {
                    real.DeleteProgram(it->second.id);
                    programs_.erase(it);
                }
                break;
            default:
                break;
        }
    }
    // Emptied so that the next flush does not delete names GL may have reused by then.
    deletions_.clear();
}

}  // namespace bench
