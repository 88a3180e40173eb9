/*
 * Implements the render device on OpenGL. Meshes, textures, render targets and programs live in
 * handle pools, and an entry keeps its GL object names beside the data they were made from.
 * Creation fills an entry and passes it to a make or link helper; a rebuild runs the same helpers
 * over the existing entries. A pass starts in DoBeginPass, which binds and clears a framebuffer,
 * and DoDraw then uploads uniforms, binds textures and issues triangles. Both share the cache of
 * GL state in Impl, so code that changes the program, vertex array, depth mask or scissor test
 * directly has to keep it in step.
 */
#include "engine/render/gl_device.h"

#include "engine/render/gl_api.h"

#include <algorithm>
#include <functional>

#include <glm/gtc/type_ptr.hpp>

namespace engine {

// Text that compile() puts in front of a shader body. GLSL wants `#version` ahead of everything
// but comments and white space, so the bodies must not carry their own.
std::string_view shaderPrologue(GlProfile profile) {
    // ES fragment shaders have no default float precision and sample sampler2D at low precision
    // unless told otherwise, so the defaults are set here. The macro lets a body tell ES from
    // desktop.
    if (profile == GlProfile::Es30) {
        return "#version 300 es\n"
               "precision highp float;\n"
               "precision highp int;\n"
               "precision highp sampler2D;\n"
               "#define ZORVAN_GLES 1\n";
    }
    return "#version 330 core\n";
}

namespace {

// Lets the location map be searched with a string_view: together with std::equal_to<>,
// `is_transparent` avoids building a std::string for each uniform of a draw.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Twelve 4-byte floats make a 48-byte stride. interleave() and the attribute layout in
// makeGlMesh() follow this order, so all three must change together.
constexpr GLsizei kVertexFloats = 12;  // position 3, normal 3, colour 4, uv 2

// The vertex and index copies let makeGlMesh() recreate the buffers without asking the caller for
// the mesh again.
struct GlMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    MeshInfo info;
    std::vector<float> vertices;  // interleaved, as uploaded
    std::vector<std::uint32_t> indices;
};

struct GlTexture {
    GLuint id = 0;
    TextureDesc desc;
    // Set from the format at creation. A depth texture keeps no texels, refuses updates and is
    // sampled without filtering or mipmaps.
    bool depth = false;
    // The texels as uploaded, rows bottom to top; empty while nothing was uploaded (a
    // render target's, or one never written), which comes back uninitialised.
    std::vector<std::uint8_t> texels;
};

// The colour and depth textures named in `info` sit in the device's texture pool but belong to the
// target, which deletes them when it is destroyed.
struct GlTarget {
    GLuint fbo = 0;
    RenderTargetInfo info;
};

struct GlProgram {
    GLuint id = 0;
    std::string name;
    // Both sources are kept without the prologue, which is added again at each link.
    std::string vertexSource;
    std::string fragmentSource;
    // Filled at link time, with arrays under their bare name, so a draw need not ask GL for
    // locations.
    std::unordered_map<std::string, GLint, StringHash, std::equal_to<>> locations;
    // Keys of the shared block (index 0) and the material block (index 1) last uploaded. Uniform
    // values belong to the GL program object, so the keys are kept per program and not per device.
    std::array<std::uint64_t, 2> lastKeys{0, 0};
};

// Gives -1 for a uniform the linked program does not have, for instance one the GLSL compiler
// dropped as unused.
GLint location(const GlProgram& program, std::string_view name) {
    const auto it = program.locations.find(name);
    return it == program.locations.end() ? -1 : it->second;
}

// The glUniform calls write to the program in use, so the caller must have made it current. The
// call is picked at compile time for each type the variant can hold.
void upload(GLint loc, const UniformValue& value) {
    std::visit(
        [loc](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) {
                glUniform1i(loc, v);
            } else if constexpr (std::is_same_v<T, float>) {
                glUniform1f(loc, v);
            } else if constexpr (std::is_same_v<T, glm::vec2>) {
                glUniform2fv(loc, 1, glm::value_ptr(v));
            } else if constexpr (std::is_same_v<T, glm::vec3>) {
                glUniform3fv(loc, 1, glm::value_ptr(v));
            } else if constexpr (std::is_same_v<T, glm::vec4>) {
                glUniform4fv(loc, 1, glm::value_ptr(v));
            } else if constexpr (std::is_same_v<T, glm::mat3>) {
                glUniformMatrix3fv(loc, 1, GL_FALSE, glm::value_ptr(v));
            } else if constexpr (std::is_same_v<T, glm::mat4>) {
                glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(v));
            } else {
                // What is left is an array of four-float vectors, sent in one call from its first
                // element. front() is undefined on an empty array, so an empty one leaves the
                // uniform as it was.
                if (!v.empty()) {
                    glUniform4fv(loc, static_cast<GLsizei>(v.size()), glm::value_ptr(v.front()));
                }
            }
        },
        value);
}

// Uniforms the program lacks are passed over, so one block can serve programs that use different
// parts of it.
void uploadAll(const GlProgram& program, std::span<const Uniform> uniforms) {
    for (const Uniform& u : uniforms) {
        const GLint loc = location(program, u.name);
        if (loc >= 0) {
            upload(loc, u.value);
        }
    }
}

// Reads normals, colours and uvs at each position's index, so those arrays must be at least as
// long as the positions; the create and update paths test isConsistent() first. Three vertices
// give 36 floats.
void interleave(const MeshData& data, std::vector<float>& out) {
    out.resize(data.vertexCount() * kVertexFloats);
    float* p = out.data();
    for (std::size_t i = 0; i < data.vertexCount(); ++i) {
        const glm::vec3& pos = data.positions[i];
        const glm::vec3& n = data.normals[i];
        const glm::vec4& c = data.colors[i];
        const glm::vec2& uv = data.uvs[i];
        *p++ = pos.x;
        *p++ = pos.y;
        *p++ = pos.z;
        *p++ = n.x;
        *p++ = n.y;
        *p++ = n.z;
        *p++ = c.x;
        *p++ = c.y;
        *p++ = c.z;
        *p++ = c.w;
        *p++ = uv.x;
        *p++ = uv.y;
    }
}

// Uploads the mesh's kept vertices and indices to its buffers; its vertex array must be bound.
void uploadMesh(const GlMesh& mesh) {
    const GLenum usage = mesh.info.usage == MeshUsage::Dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    // glBufferData replaces the whole storage, so an update may change the number of vertices or
    // indices.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(float)),
                 mesh.vertices.data(), usage);
    // Unlike the GL_ARRAY_BUFFER binding, this one is stored in the bound vertex array; with
    // another mesh's array bound, that mesh would end up with these indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 usage);
}

// The upload reads these copies and not the caller's data, so this has to run before it.
void keepMeshData(GlMesh& mesh, const MeshData& data) {
    interleave(data, mesh.vertices);
    mesh.indices.assign(data.indices.begin(), data.indices.end());
}

// Makes the mesh's vertex array and buffers and fills them from its kept data.
void makeGlMesh(GlMesh& mesh) {
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glGenBuffers(1, &mesh.ibo);
    glBindVertexArray(mesh.vao);
    uploadMesh(mesh);
    const GLsizei stride = kVertexFloats * sizeof(float);
    // Component count and offset in floats for attributes 0 to 3. The colour starts at float 6,
    // which is byte 24, and the uv at float 10, byte 40; its two floats end at 12, the full
    // stride.
    const std::array<std::pair<GLint, std::size_t>, 4> layout{
        std::pair<GLint, std::size_t>{3, 0}, {3, 3}, {4, 6}, {2, 10}};
    for (GLuint i = 0; i < layout.size(); ++i) {
        glEnableVertexAttribArray(i);
        // Records the buffer now bound to GL_ARRAY_BUFFER, which uploadMesh() left as this mesh's.
        // Updates refill that same buffer, so the pointers need setting only here.
        glVertexAttribPointer(i, layout[i].first, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(layout[i].second * sizeof(float)));
    }
}

void deleteGlMesh(GlMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ibo);
}

// GL has mipmap variants for minification only, so the magnification caller passes false. Linear
// with mipmaps also blends between two levels, while Nearest picks a single one.
GLint glFilter(TextureFilter filter, bool mipmaps) {
    if (filter == TextureFilter::Nearest) {
        return mipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    }
    return mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
}

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating null and is 0 when there is no log, hence the
    // minimum of one character.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log;
}

// Size of the top level alone, without mipmaps. The factors are widened before multiplying so that
// the product is not computed in int; 256 by 256 at 4 bytes gives 262144.
std::size_t texelBytes(const TextureDesc& desc) {
    return static_cast<std::size_t>(desc.width) * static_cast<std::size_t>(desc.height) *
           static_cast<std::size_t>(bytesPerPixel(desc.format));
}

// Makes the texture's GL object from its description and kept texels.
void makeGlTexture(GlTexture& texture) {
    const TextureDesc& desc = texture.desc;
    // A null pointer makes glTexImage2D allocate storage without filling it, which is all a render
    // target's colour texture needs.
    const void* pixels = texture.texels.empty() ? nullptr : texture.texels.data();
    glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    if (texture.depth) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, desc.width, desc.height, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
    } else if (desc.format == TextureFormat::R8) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, desc.width, desc.height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, desc.width, desc.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels);
    }
    // Depth textures are not filterable on every ES 3.0 device: sample them exactly.
    const bool mipmaps = desc.mipmaps && !texture.depth;
    const GLint minFilter = texture.depth ? GL_NEAREST : glFilter(desc.filter, mipmaps);
    const GLint magFilter = texture.depth ? GL_NEAREST : glFilter(desc.filter, false);
    const GLint wrap = desc.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // The smaller levels are computed from level 0, so this follows the upload. Without them a
    // mipmapped minification filter would leave the texture incomplete and unusable for sampling.
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
}

// Returns 0 on failure, which GL never uses as a shader name, and appends the stage and its log to
// `error`.
GLuint compile(GLenum stage, std::string_view prologue, std::string_view body, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const std::array<const GLchar*, 2> sources{prologue.data(), body.data()};
    // Explicit lengths, because a string_view need not end in a null.
    const std::array<GLint, 2> lengths{static_cast<GLint>(prologue.size()), static_cast<GLint>(body.size())};
    glShaderSource(shader, 2, sources.data(), lengths.data());
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error += (stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + shaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

struct GlDevice::Impl {
    HandlePool<GlMesh, MeshTag> meshes;
    HandlePool<GlTexture, TextureTag> textures;
    HandlePool<GlTarget, RenderTargetTag> targets;
    HandlePool<GlProgram, ProgramTag> programs;

    // Cached GL state; `stateKnown` is false until the first draw sets everything.
    GLuint boundProgram = 0;
    // Compared with a mesh's array before a draw. Code that binds or deletes a vertex array must
    // update it, or a draw could read another mesh's buffers.
    GLuint boundVao = 0;
    RenderState state;
    bool stateKnown = false;
    // Tracks only whether the test is enabled; the rectangle itself is sent again each time.
    bool scissorOn = false;

    // Sends only the settings that differ from the cached ones, or all of them while the cache is
    // unknown.
    void applyState(const RenderState& next) {
        if (stateKnown && next == state) {
            return;
        }
        if (!stateKnown || next.blend != state.blend) {
            switch (next.blend) {
                case BlendMode::Opaque:
                    glDisable(GL_BLEND);
                    break;
                case BlendMode::Alpha:
                    glEnable(GL_BLEND);
                    // Alpha has its own source factor of one so that coverage builds up: 0.5 drawn
                    // over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. With GL_SRC_ALPHA there as well it
                    // would stay at 0.5.
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                    break;
                case BlendMode::Additive:
                    glEnable(GL_BLEND);
                    // Adds the colour scaled by its alpha and leaves the target's alpha untouched.
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                    break;
                case BlendMode::Premultiplied:
                    glEnable(GL_BLEND);
                    // The colour has already been multiplied by its alpha, so it is taken at full
                    // weight; scaling it again would darken translucent areas.
                    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                    break;
            }
        }
        if (!stateKnown || next.cull != state.cull) {
            if (next.cull == CullMode::None) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                // Which winding counts as the front is fixed by setDefaultState().
                glCullFace(next.cull == CullMode::Back ? GL_BACK : GL_FRONT);
            }
        }
        if (!stateKnown || next.depthTest != state.depthTest) {
            if (next.depthTest) {
                glEnable(GL_DEPTH_TEST);
            } else {
                glDisable(GL_DEPTH_TEST);
            }
        }
        if (!stateKnown || next.depthWrite != state.depthWrite) {
            glDepthMask(next.depthWrite ? GL_TRUE : GL_FALSE);
        }
        state = next;
        stateKnown = true;
    }

    // No rectangle means no clipping, so the test is switched off.
    void setScissor(const std::optional<TargetRect>& rect) {
        if (rect) {
            if (!scissorOn) {
                glEnable(GL_SCISSOR_TEST);
                scissorOn = true;
            }
            glScissor(rect->x, rect->y, rect->width, rect->height);
        } else if (scissorOn) {
            glDisable(GL_SCISSOR_TEST);
            scissorOn = false;
        }
    }

    // A handle that is not in the pool deletes nothing, so a render target without depth can pass
    // its unset depth handle.
    void deleteTexture(TextureHandle handle) {
        if (std::optional<GlTexture> texture = textures.erase(handle)) {
            glDeleteTextures(1, &texture->id);
        }
    }

    TextureHandle makeTexture(const TextureDesc& desc, std::span<const std::uint8_t> pixels) {
        GlTexture texture;
        texture.desc = desc;
        texture.depth = desc.format == TextureFormat::Depth;
        if (!texture.depth && !pixels.empty()) {
            // Extra bytes are cut off and missing ones become zero, so that GL reads a full image:
            // for 2 by 2 texels of 4 bytes, 10 bytes given are padded to 16.
            texture.texels.assign(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                       pixels.size(), texelBytes(desc))));
            texture.texels.resize(texelBytes(desc));
        }
        makeGlTexture(texture);
        return textures.insert(std::move(texture));
    }

    // Forgets the cached GL state, which a new context does not share.
    void resetState() {
        boundProgram = 0;
        boundVao = 0;
        stateKnown = false;
        scissorOn = false;
    }
};

namespace {

// Copies an updated region (already checked to lie inside) into the kept texels.
void keepTexels(GlTexture& texture, TargetRect region, std::span<const std::uint8_t> pixels) {
    const std::size_t bpp = static_cast<std::size_t>(bytesPerPixel(texture.desc.format));
    // First write to a texture created without pixels: the kept copy needs its full size before a
    // region can go in, and the rest of it counts as zero.
    if (texture.texels.empty()) {
        texture.texels.assign(texelBytes(texture.desc), 0);
    }
    // `row` steps through the tightly packed source and `stride` through the whole texture. At 4
    // bytes a texel and a width of 8, a region at x 2, y 1 starts at byte 32 + 8 = 40.
    const std::size_t row = static_cast<std::size_t>(region.width) * bpp;
    const std::size_t stride = static_cast<std::size_t>(texture.desc.width) * bpp;
    for (int y = 0; y < region.height; ++y) {
        const std::uint8_t* from = pixels.data() + row * static_cast<std::size_t>(y);
        std::uint8_t* to = texture.texels.data() + stride * static_cast<std::size_t>(region.y + y) +
                           bpp * static_cast<std::size_t>(region.x);
        std::copy(from, from + row, to);
    }
}

void setDefaultState() {
    // Rows are tightly packed. GL's default alignment of 4 would take a 3-texel R8 row to be 4
    // bytes long and skew the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL's own default is counter-clockwise; the culling set in applyState() depends on this
    // choice.
    glFrontFace(GL_CW);
    // Lets a surface drawn again at the same depth pass, where GL's default GL_LESS would reject
    // it.
    glDepthFunc(GL_LEQUAL);
}

// Attaches the target's textures to a new framebuffer; false (and no framebuffer) when
// the combination is incomplete.
bool makeGlTarget(GlTarget& target, const HandlePool<GlTexture, TextureTag>& textures) {
    glGenFramebuffers(1, &target.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    // The attachments are looked up by handle, so the textures and their GL objects must exist
    // before this runs.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           textures.get(target.info.color)->id, 0);
    if (target.info.desc.depth) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D,
                               textures.get(target.info.depth)->id, 0);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The default framebuffer is left bound on success and failure alike; DoBeginPass binds the
    // one it needs.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        glDeleteFramebuffers(1, &target.fbo);
        target.fbo = 0;
    }
    return complete;
}

// Compiles and links the program's kept sources and looks up its uniforms; on failure
// returns false with the log in `error` and leaves no GL program.
bool linkGlProgram(GlProgram& program, GlProfile profile, std::string& error) {
    std::string log;
    const std::string_view prologue = shaderPrologue(profile);
    const GLuint vs = compile(GL_VERTEX_SHADER, prologue, program.vertexSource, log);
    // The fragment stage is tried only once the vertex stage has compiled, so the log holds the
    // errors of a single stage.
    const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, prologue, program.fragmentSource, log) : 0;
    if (!vs || !fs) {
        if (vs) {
            glDeleteShader(vs);
        }
        program.id = 0;
        error = program.name + ": " + log;
        return false;
    }
    program.id = glCreateProgram();
    glAttachShader(program.id, vs);
    glAttachShader(program.id, fs);
    glLinkProgram(program.id);
    // An attached shader is only marked for deletion and goes away with the program, so the names
    // need not be kept.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = GL_FALSE;
    glGetProgramiv(program.id, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program.id, GL_INFO_LOG_LENGTH, &length);
        std::string linkLog(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program.id, length, nullptr, linkLog.data());
        glDeleteProgram(program.id);
        program.id = 0;
        error = program.name + ": link: " + linkLog;
        return false;
    }
    // A newly linked program may place its uniforms elsewhere and starts without the earlier
    // values. An old key that happened to match would make DoDraw skip an upload the program
    // needs.
    program.locations.clear();
    program.lastKeys = {0, 0};
    GLint count = 0;
    glGetProgramiv(program.id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        std::array<GLchar, 128> buffer{};
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program.id, static_cast<GLuint>(i), buffer.size(), &length, &size, &type,
                           buffer.data());
        std::string uniform(buffer.data(), static_cast<std::size_t>(length));
        // Asked with the name as GL reported it, before the brackets are cut. For an array this is
        // the location of the first element, from which glUniform4fv fills onwards.
        const GLint loc = glGetUniformLocation(program.id, uniform.c_str());
        // Arrays report "name[0]"; callers address them by the bare name.
        if (const auto bracket = uniform.find('['); bracket != std::string::npos) {
            uniform.resize(bracket);
        }
        program.locations.emplace(std::move(uniform), loc);
    }
    return true;
}

}  // namespace

// A GL context must be current, since the default state is set right away.
GlDevice::GlDevice(GlProfile profile) : impl_(std::make_unique<Impl>()), profile_(profile) {
    setDefaultState();
}

// The device's context must still be current here.
GlDevice::~GlDevice() {
    DeleteGlObjects();
}

// Frees the GL objects only. The pool entries stay behind with stale names, so the caller must
// rebuild them or be about to drop the pools.
void GlDevice::DeleteGlObjects() {
    impl_->meshes.forEach([](GlMesh& m) { deleteGlMesh(m); });
    impl_->targets.forEach([](GlTarget& t) { glDeleteFramebuffers(1, &t.fbo); });
    impl_->textures.forEach([](GlTexture& t) { glDeleteTextures(1, &t.id); });
    impl_->programs.forEach([](GlProgram& p) { glDeleteProgram(p.id); });
}

std::uint64_t GlDevice::DoRebuildResources(bool contextLost) {
    // A lost context's objects went with it; a live one's are given up first.
    if (!contextLost) {
        DeleteGlObjects();
    }
    // Brings GL in line with the cache, where zero stands for nothing bound.
    glBindVertexArray(0);
    glUseProgram(0);
    impl_->resetState();
    setDefaultState();
    std::uint64_t failed = 0;
    // Entries are refilled in place, so existing handles keep referring to them. Textures go
    // before the targets that attach them.
    impl_->textures.forEach([](GlTexture& t) { makeGlTexture(t); });
    impl_->meshes.forEach([](GlMesh& m) { makeGlMesh(m); });
    // makeGlMesh() leaves its array bound, while the cache was reset to 0.
    glBindVertexArray(0);
    // Targets and programs that cannot be made again are counted and do not stop the rest; the sum
    // is the return value.
    impl_->targets.forEach([&](GlTarget& t) { failed += makeGlTarget(t, impl_->textures) ? 0 : 1; });
    impl_->programs.forEach([&](GlProgram& p) {
        std::string error;
        failed += linkGlProgram(p, profile_, error) ? 0 : 1;
    });
    return failed;
}

std::string_view GlDevice::name() const {
    return profile_ == GlProfile::Es30 ? "gl-es3" : "gl-core33";
}

MeshHandle GlDevice::DoCreateMesh(const MeshData& data, MeshUsage usage) {
    if (!data.isConsistent()) {
        return {};
    }
    GlMesh mesh;
    mesh.info = DescribeMesh(data, usage);
    keepMeshData(mesh, data);
    makeGlMesh(mesh);
    // makeGlMesh() left this array bound, so the cache has to say so.
    impl_->boundVao = mesh.vao;
    return impl_->meshes.insert(std::move(mesh));
}

bool GlDevice::DoUpdateMesh(MeshHandle handle, const MeshData& data) {
    GlMesh* mesh = impl_->meshes.get(handle);
    if (!mesh || !data.isConsistent()) {
        return false;
    }
    // The usage given at creation carries over to the new data.
    mesh->info = DescribeMesh(data, mesh->info.usage);
    // The element buffer binding belongs to the vertex array, so bind it first.
    glBindVertexArray(mesh->vao);
    impl_->boundVao = mesh->vao;
    keepMeshData(*mesh, data);
    uploadMesh(*mesh);
    return true;
}

bool GlDevice::DoDestroyMesh(MeshHandle handle) {
    std::optional<GlMesh> mesh = impl_->meshes.erase(handle);
    if (!mesh) {
        return false;
    }
    // GL falls back to array 0 when the bound one is deleted, and the cache follows.
    if (impl_->boundVao == mesh->vao) {
        impl_->boundVao = 0;
    }
    deleteGlMesh(*mesh);
    return true;
}

std::optional<MeshInfo> GlDevice::DoMeshInfo(MeshHandle handle) const {
    const GlMesh* mesh = impl_->meshes.get(handle);
    return mesh ? std::optional<MeshInfo>(mesh->info) : std::nullopt;
}

TextureHandle GlDevice::DoCreateTexture(const TextureDesc& desc, std::span<const std::uint8_t> pixels) {
    return impl_->makeTexture(desc, pixels);
}

bool GlDevice::DoUpdateTexture(TextureHandle handle, TargetRect region,
                               std::span<const std::uint8_t> pixels) {
    GlTexture* texture = impl_->textures.get(handle);
    if (!texture || texture->depth) {
        return false;
    }
    // The kept copy changes along with the GL texture, so a rebuild brings back the updated texels
    // and not those from creation.
    keepTexels(*texture, region, pixels);
    glBindTexture(GL_TEXTURE_2D, texture->id);
    const GLenum format = texture->desc.format == TextureFormat::R8 ? GL_RED : GL_RGBA;
    glTexSubImage2D(GL_TEXTURE_2D, 0, region.x, region.y, region.width, region.height, format,
                    GL_UNSIGNED_BYTE, pixels.data());
    // The smaller levels would otherwise still show the old image.
    if (texture->desc.mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    return true;
}

bool GlDevice::DoDestroyTexture(TextureHandle handle) {
    if (!impl_->textures.contains(handle)) {
        return false;
    }
    impl_->deleteTexture(handle);
    return true;
}

std::optional<TextureDesc> GlDevice::DoTextureInfo(TextureHandle handle) const {
    const GlTexture* texture = impl_->textures.get(handle);
    return texture ? std::optional<TextureDesc>(texture->desc) : std::nullopt;
}

RenderTargetHandle GlDevice::DoCreateRenderTarget(const RenderTargetDesc& desc) {
    GlTarget target;
    target.info.desc = desc;
    // No pixels are passed, so only storage is made. The result is an ordinary handle in the
    // texture pool, which a later draw can bind to sample what was rendered.
    target.info.color = impl_->makeTexture({desc.width, desc.height, TextureFormat::Rgba8, desc.filter}, {});
    if (desc.depth) {
        target.info.depth =
            impl_->makeTexture({desc.width, desc.height, TextureFormat::Depth, TextureFilter::Nearest}, {});
    }
    if (!makeGlTarget(target, impl_->textures)) {
        impl_->deleteTexture(target.info.color);
        impl_->deleteTexture(target.info.depth);
        return {};
    }
    return impl_->targets.insert(target);
}

bool GlDevice::DoDestroyRenderTarget(RenderTargetHandle handle) {
    std::optional<GlTarget> target = impl_->targets.erase(handle);
    if (!target) {
        return false;
    }
    glDeleteFramebuffers(1, &target->fbo);
    impl_->deleteTexture(target->info.color);
    impl_->deleteTexture(target->info.depth);
    return true;
}

std::optional<RenderTargetInfo> GlDevice::doRenderTargetInfo(RenderTargetHandle handle) const {
    const GlTarget* target = impl_->targets.get(handle);
    return target ? std::optional<RenderTargetInfo>(target->info) : std::nullopt;
}

ProgramHandle GlDevice::DoCreateProgram(std::string_view name, std::string_view vertexSource,
                                        std::string_view fragmentSource, std::string* error) {
    GlProgram program;
    program.name = name;
    program.vertexSource = vertexSource;
    program.fragmentSource = fragmentSource;
    std::string log;
    // Only a linked program enters the pool; on failure the caller gets an unset handle and, if it
    // passed `error`, the log.
    if (!linkGlProgram(program, profile_, log)) {
        if (error) {
            *error = std::move(log);
        }
        return {};
    }
    return impl_->programs.insert(std::move(program));
}

bool GlDevice::DoDestroyProgram(ProgramHandle handle) {
    std::optional<GlProgram> program = impl_->programs.erase(handle);
    if (!program) {
        return false;
    }
    // GL puts off deleting a program while it is in use, so it is released first. The cache must
    // be cleared too: GL may give the same number to a later program, and DoDraw would then skip
    // its glUseProgram.
    if (impl_->boundProgram == program->id) {
        glUseProgram(0);
        impl_->boundProgram = 0;
    }
    glDeleteProgram(program->id);
    return true;
}

bool GlDevice::DoIsValid(ProgramHandle program) const {
    return impl_->programs.contains(program);
}

bool GlDevice::DoBeginPass(const PassDesc& pass) {
    GLuint fbo = 0;
    // An unset target means the default framebuffer, 0. A handle no longer in the pool fails here,
    // before the current binding is touched.
    if (pass.target) {
        const GlTarget* target = impl_->targets.get(pass.target);
        if (!target) {
            return false;
        }
        fbo = target->fbo;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(pass.viewport.x, pass.viewport.y, pass.viewport.width, pass.viewport.height);
    if (pass.clearColor || pass.clearDepth) {
        // Clear only the viewport: cameras sharing a target each clear their own rectangle.
        impl_->setScissor(pass.viewport);
        GLbitfield mask = 0;
        if (pass.clearColor) {
            glClearColor(pass.color.x, pass.color.y, pass.color.z, pass.color.w);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if (pass.clearDepth) {
            // glClear obeys the depth mask, so after a draw with depth writes off the depth would
            // not be cleared. The cached field changes too, so that the next applyState() turns
            // writes off again if its draw asks for that.
            if (!impl_->stateKnown || !impl_->state.depthWrite) {
                glDepthMask(GL_TRUE);
                impl_->state.depthWrite = true;
            }
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        glClear(mask);
        // Draws choose their own scissor, so the one used for clearing must not stay on.
        impl_->setScissor(std::nullopt);
    }
    return true;
}

// Returns nullopt when the program, mesh or a set texture is missing, and 0 when there is nothing
// to draw. Both are decided before any GL state changes.
std::optional<std::uint32_t> GlDevice::DoDraw(const DrawCall& call) {
    GlProgram* program = impl_->programs.get(call.program);
    const GlMesh* mesh = impl_->meshes.get(call.mesh);
    if (!program || !mesh) {
        return std::nullopt;
    }
    for (const TextureBinding& binding : call.textures) {
        // An unset handle is allowed and binds texture 0 below; only a set handle that is no
        // longer in the pool fails the draw.
        if (binding.texture && !impl_->textures.contains(binding.texture)) {
            return std::nullopt;
        }
    }
    const std::uint32_t triangles = drawnTriangles(call, mesh->info.indexCount);
    if (triangles == 0) {
        return 0u;
    }
    // Has to come before the uploads, which write to the program in use.
    if (impl_->boundProgram != program->id) {
        glUseProgram(program->id);
        impl_->boundProgram = program->id;
    }
    const std::array<const UniformBlock*, 2> blocks{&call.shared, &call.material};
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const UniformBlock& block = *blocks[i];
        // An unchanged key skips the block, so the caller must change the key whenever the values
        // change; key 0 means upload every time. After keys 7 and 2, a draw with 7 and 3 sends
        // only the material block.
        if (block.key != 0 && program->lastKeys[i] == block.key) {
            continue;
        }
        uploadAll(*program, block.uniforms);
        program->lastKeys[i] = block.key;
    }
    // Per-object values have no key and are sent on each draw.
    uploadAll(*program, call.object);
    GLint unit = 0;
    for (const TextureBinding& binding : call.textures) {
        const GLint loc = location(*program, binding.name);
        // A texture the program does not sample takes up no unit: if the first of two bindings is
        // skipped, the second gets unit 0.
        if (loc < 0) {
            continue;
        }
        // Bindings are redone on each draw and not cached, since creating or updating a texture
        // rebinds whichever unit is active.
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        const GlTexture* texture = impl_->textures.get(binding.texture);
        glBindTexture(GL_TEXTURE_2D, texture ? texture->id : 0);
        glUniform1i(loc, unit);
        ++unit;
    }
    impl_->applyState(call.state);
    impl_->setScissor(call.scissor);
    if (impl_->boundVao != mesh->vao) {
        glBindVertexArray(mesh->vao);
        impl_->boundVao = mesh->vao;
    }
    // With an element buffer bound, the pointer is a byte offset into it: firstIndex 6 starts at
    // byte 24, and 2 triangles read 6 indices.
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(triangles * 3), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(call.firstIndex) * sizeof(std::uint32_t)));
    return triangles;
}

bool GlDevice::DoReadPixels(RenderTargetHandle handle, TargetRect rect, Image& out) {
    GLuint fbo = 0;
    if (handle) {
        const GlTarget* target = impl_->targets.get(handle);
        if (!target) {
            return false;
        }
        fbo = target->fbo;
    }
    while (glGetError() != GL_NO_ERROR) {
        // Drop errors left by earlier calls so the check below is about this read alone.
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    Image image(rect.width, rect.height, 4);
    glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // GL returns the bottom row first; images keep the top row first.
    const std::size_t row = static_cast<std::size_t>(rect.width) * 4;
    // Swaps rows from both ends towards the middle. With 5 rows, 0 trades with 4 and 1 with 3,
    // while row 2 stays in place.
    for (int y = 0; y < rect.height / 2; ++y) {
        std::swap_ranges(image.pixels.begin() + static_cast<std::ptrdiff_t>(row * y),
                         image.pixels.begin() + static_cast<std::ptrdiff_t>(row * (y + 1)),
                         image.pixels.begin() + static_cast<std::ptrdiff_t>(row * (rect.height - 1 - y)));
    }
    // `out` is replaced even if the read raised a GL error; an unknown target returns earlier and
    // leaves it untouched.
    out = std::move(image);
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
