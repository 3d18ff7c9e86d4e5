/*
 * Implements the pre-transformed half of the OpenGL device: textures with their sampling state, an
 * atlas copy of small pictures, render targets through framebuffer objects, and a vertex batch.
 * Draw appends converted vertices to batch_, and Flush issues them in one call when the primitive
 * kind, the texture, the render states, a texture's contents or the target change, or when the
 * batch grows large. Methods that change GL state flush before doing so. The states_ shadow lets
 * SetStates issue only the GL calls that differ. textures_ maps the engine's ids to GL names,
 * atlas pages included. ApplyViewport keeps the viewport and projection in step with the window
 * and the current target.
 */
#include "engine/sdl/gl_render_device.h"

#include <SDL2/SDL_opengl.h>

#include <algorithm>

namespace {

constexpr GLenum kFramebuffer = 0x8D40;          // GL_FRAMEBUFFER
constexpr GLenum kColourAttachment0 = 0x8CE0;    // GL_COLOR_ATTACHMENT0
constexpr GLenum kFramebufferComplete = 0x8CD5;  // GL_FRAMEBUFFER_COMPLETE

template <typename F>
void Load(F& function, const char* name) {
    function = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

}  // namespace

// The extra functions are looked up before anything uses them. GL's own limit replaces the 2048
// default only when GL reports a positive size. The three client arrays are enabled once here, so
// Flush only has to set their pointers.
GlRenderDevice::GlRenderDevice(SDL_Window* window, int screenWidth, int screenHeight)
    : window_(window), screenWidth_(screenWidth), screenHeight_(screenHeight) {
    LoadFunctions();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (maxSize > 0) maxTextureSize_ = maxSize;
    // Texel rows are whole 4-byte words, so 4-byte row alignment never adds padding on upload or
    // read-back.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    batch_.reserve(6 * 4096);
    ApplyViewport();
    // This makes GL match the default shadow, which SetStates relies on when it skips unchanged
    // fields.
    ApplyAllStates();
}

// Every entry is deleted, atlas pages and render targets included; framebuffers are deleted only
// when the delete function was found.
GlRenderDevice::~GlRenderDevice() {
    for (auto& [id, info] : textures_) {
        if (info.framebuffer && deleteFramebuffers_) deleteFramebuffers_(1, &info.framebuffer);
        glDeleteTextures(1, &info.glName);
    }
}

void GlRenderDevice::LoadFunctions() {
    Load(generateMipmap_, "glGenerateMipmap");
    Load(genFramebuffers_, "glGenFramebuffers");
    Load(deleteFramebuffers_, "glDeleteFramebuffers");
    Load(bindFramebuffer_, "glBindFramebuffer");
    Load(framebufferTexture2D_, "glFramebufferTexture2D");
    Load(checkFramebufferStatus_, "glCheckFramebufferStatus");
    // Looked-up names may be non-null without the driver having them: check the extension.
    if (SDL_GL_ExtensionSupported("GL_ARB_provoking_vertex") || SDL_GL_ExtensionSupported("GL_EXT_provoking_vertex")) {
        Load(provokingVertex_, "glProvokingVertex");
    }
}

void GlRenderDevice::ViewportRect(int& x, int& y, int& width, int& height) const {
    int windowWidth = screenWidth_, windowHeight = screenHeight_;
    if (window_) SDL_GL_GetDrawableSize(window_, &windowWidth, &windowHeight);
    // A missing window or a zero-sized drawable falls back to the screen size, so the divisions
    // below stay defined.
    if (windowWidth <= 0 || windowHeight <= 0) {
        windowWidth = screenWidth_;
        windowHeight = screenHeight_;
    }
    // Largest size with the screen's aspect that fits the window, centred.
    if (static_cast<int64_t>(windowWidth) * screenHeight_ >= static_cast<int64_t>(windowHeight) * screenWidth_) {
        height = windowHeight;
        width = static_cast<int>(static_cast<int64_t>(windowHeight) * screenWidth_ / screenHeight_);
    } else {
        width = windowWidth;
        height = static_cast<int>(static_cast<int64_t>(windowWidth) * screenHeight_ / screenWidth_);
    }
    x = (windowWidth - width) / 2;
    y = (windowHeight - height) / 2;
}

void GlRenderDevice::ApplyViewport() {
    int width = screenWidth_, height = screenHeight_;
    // A render target gets a viewport of its own full size, or the screen size if its id is
    // unknown; the screen gets the letterboxed rectangle.
    if (renderTarget_) {
        auto found = textures_.find(renderTarget_);
        if (found != textures_.end()) {
            width = found->second.width;
            height = found->second.height;
        }
        glViewport(0, 0, width, height);
    } else {
        int x, y, w, h;
        ViewportRect(x, y, w, h);
        int windowWidth, windowHeight;
        SDL_GL_GetDrawableSize(window_, &windowWidth, &windowHeight);
        // GL counts viewport rows from the bottom of the window, while ViewportRect measures y
        // from the top, hence windowHeight - y - h.
        glViewport(x, windowHeight - y - h, w, h);
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Half a pixel shift puts pixel centres on whole coordinates; z 0 .. 1 maps to depth 0 .. 1.
    // A further 1/64 pixel keeps the centres of pixels on a whole-coordinate edge off the edge
    // itself, so quads cover pixels left .. right - 1 and top .. bottom - 1 whatever rule the
    // rasteriser has for centres lying exactly on an edge.
    const double shift = -0.5 + 1.0 / 64.0;
    // With the flipped projection, y = 0 lands on texture row 0, the first row in memory, which is
    // why ReadTexture needs no row swap.
    if (renderTarget_) {
        // Texture rows run bottom-up in OpenGL; drawing upside down keeps row 0 at the top.
        glOrtho(shift, width + shift, shift, height + shift, 0.0, -1.0);
    } else {
        glOrtho(shift, width + shift, height + shift, shift, 0.0, -1.0);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GlRenderDevice::ApplyAllStates() {
    // SetStates issues GL calls only for fields that differ from the shadow, so each field it
    // checks is first set to a value it cannot equal; an alphaRef of 255 wraps to 0, which still
    // differs. Filter and address are not forced: they are kept per texture in TextureInfo and
    // applied when a batch binds its texture.
    RenderStates s = states_;
    states_.blend = s.blend == BlendMode::Off ? BlendMode::Alpha : BlendMode::Off;  // force every branch
    states_.alphaTest = !s.alphaTest;
    states_.depthTest = s.depthTest == DepthTest::Off ? DepthTest::LessEqual : DepthTest::Off;
    states_.depthWrite = !s.depthWrite;
    states_.alphaRef = static_cast<uint8_t>(s.alphaRef + 1);
    SetStates(s);
}

void GlRenderDevice::SetStates(const RenderStates& s) {
    // Equal states return before Flush, so repeated identical calls do not break a batch.
    if (s == states_) return;
    // Vertices already batched are drawn first, with the states that were in force when they were
    // submitted.
    Flush();
    if (s.blend != states_.blend) {
        if (s.blend == BlendMode::Off) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            if (s.blend == BlendMode::Alpha) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            else glBlendFunc(GL_ONE, GL_ONE);
        }
    }
    if (s.alphaTest != states_.alphaTest || s.alphaRef != states_.alphaRef) {
        if (s.alphaTest) glEnable(GL_ALPHA_TEST);
        else glDisable(GL_ALPHA_TEST);
        // The reference is passed as a fraction: the default 8 becomes 8 / 255 ≈ 0.031, and GEQUAL
        // keeps texels at or above it.
        glAlphaFunc(GL_GEQUAL, s.alphaRef / 255.0f);
    }
    if (s.depthTest != states_.depthTest) {
        if (s.depthTest == DepthTest::Off) {
            glDisable(GL_DEPTH_TEST);
        } else {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        }
    }
    if (s.depthWrite != states_.depthWrite) glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    states_ = s;
}

void GlRenderDevice::ApplyTextureParams(TextureInfo& info) {
    // Filter and wrap belong to each GL texture, so TextureInfo remembers what its texture last
    // received, and the parameters are sent only when states_ asks for something else. The texture
    // must already be bound, as Flush ensures.
    if (info.paramsSet && info.filter == states_.filter && info.address == states_.address) return;
    GLint mag = states_.filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    GLint min = mag;
    // Only LinearMip on a texture with mip levels gets a mipmap minification filter; otherwise
    // minification matches magnification.
    if (states_.filter == TextureFilter::LinearMip && info.mipmaps) min = GL_LINEAR_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    GLint wrap = states_.address == TextureAddress::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    info.filter = states_.filter;
    info.address = states_.address;
    info.paramsSet = true;
}

TextureId GlRenderDevice::CreateGlTexture(int width, int height, const uint32_t* argb, bool mipmaps) {
    // Rejected sizes return 0, the id that means none, and no GL object is made.
    if (width <= 0 || height <= 0 || width > maxTextureSize_ || height > maxTextureSize_) return 0;
    Flush();
    TextureInfo info;
    info.width = width;
    info.height = height;
    // Mip levels are kept only when asked for and glGenerateMipmap was found; a texture without
    // them has its maximum level set to 0.
    info.mipmaps = mipmaps && generateMipmap_;
    glGenTextures(1, &info.glName);
    glBindTexture(GL_TEXTURE_2D, info.glName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, info.mipmaps ? 1000 : 0);
    std::vector<uint32_t> blank;
    // Without texels, the texture starts as transparent black.
    if (!argb) {
        blank.assign(static_cast<size_t>(width) * height, 0);
        argb = blank.data();
    }
    // BGRA with the reversed 8-8-8-8 packing reads each 32-bit value as 0xAARRGGBB, so the
    // engine's ARGB words upload without conversion.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb);
    if (info.mipmaps) generateMipmap_(GL_TEXTURE_2D);
    // Ids count up from 1 and are never reused, so 0 stays free to mean none.
    TextureId id = nextTexture_++;
    textures_[id] = info;
    return id;
}

TextureId GlRenderDevice::CreateTexture(int width, int height, const uint32_t* argb, bool mipmaps) {
    TextureId id = CreateGlTexture(width, height, argb, mipmaps);
    // An atlas copy is made only for textures with texels and at most 128 texels on each side, and
    // only when a 2048-square page fits the device. Render targets are made without texels, so
    // they never get one.
    if (id && argb && width <= kAtlasLargest && height <= kAtlasLargest && kAtlasSide <= maxTextureSize_) {
        PlaceInAtlas(id, argb);
    }
    return id;
}

void GlRenderDevice::PlaceInAtlas(TextureId texture, const uint32_t* argb) {
    // info is a reference into textures_. It stays valid when CreateGlTexture adds a new page
    // below, because unordered_map insertion does not invalidate references.
    TextureInfo& info = textures_[texture];
    // Each picture takes a cell with a 3-texel border on every side, so a 100 × 40 picture uses
    // 106 × 46.
    const int cellWidth = info.width + 2 * kAtlasBorder;
    const int cellHeight = info.height + 2 * kAtlasBorder;
    AtlasPage* page = atlasPages_.empty() ? nullptr : &atlasPages_.back();
    // Shelf packing: when the cell does not fit in the rest of the current row, a new shelf starts
    // below the tallest cell of the old one.
    if (page && page->shelfX + cellWidth > kAtlasSide) {
        page->shelfX = 0;
        page->shelfY += page->shelfHeight;
        page->shelfHeight = 0;
    }
    // A new page is opened when there is none or when the cell would pass its bottom. Pages are
    // made with CreateGlTexture, so they are never atlased themselves and have no mip levels.
    if (!page || page->shelfY + cellHeight > kAtlasSide) {
        AtlasPage fresh;
        fresh.texture = CreateGlTexture(kAtlasSide, kAtlasSide, nullptr, false);
        // If the page cannot be made, atlasPage stays 0 and the picture is drawn from its own
        // texture.
        if (!fresh.texture) return;
        atlasPages_.push_back(fresh);
        page = &atlasPages_.back();
    }
    // atlasX and atlasY give the picture's first texel, inside the border.
    info.atlasPage = page->texture;
    info.atlasX = page->shelfX + kAtlasBorder;
    info.atlasY = page->shelfY + kAtlasBorder;
    page->shelfX += cellWidth;
    page->shelfHeight = std::max(page->shelfHeight, cellHeight);
    CopyToAtlas(info, argb);
}

void GlRenderDevice::CopyToAtlas(const TextureInfo& info, const uint32_t* argb) {
    // Textures without an atlas copy return here, including those that UpdateTexture refreshes.
    if (!info.atlasPage) return;
    // The picture with its edge texels repeated round it: what clamped sampling would see.
    const int width = info.width + 2 * kAtlasBorder;
    const int height = info.height + 2 * kAtlasBorder;
    std::vector<uint32_t> cell(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // Clamping the source index repeats the edge texels: cell column 0 reads column 0, and
        // cell column info.width + 5 reads column info.width - 1.
        const int sy = std::clamp(y - kAtlasBorder, 0, info.height - 1);
        for (int x = 0; x < width; ++x) {
            const int sx = std::clamp(x - kAtlasBorder, 0, info.width - 1);
            cell[static_cast<size_t>(y) * width + x] = argb[static_cast<size_t>(sy) * info.width + sx];
        }
    }
    // This leaves the atlas page bound; Flush binds its own texture before drawing.
    glBindTexture(GL_TEXTURE_2D, textures_[info.atlasPage].glName);
    glTexSubImage2D(GL_TEXTURE_2D, 0, info.atlasX - kAtlasBorder, info.atlasY - kAtlasBorder, width, height, GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, cell.data());
}

bool GlRenderDevice::AtlasCovers(const TextureInfo& info, const ScreenVertex* vertices, int count) const {
    // Pages have no mip levels, so LinearMip sampling must use the picture's own texture.
    if (!info.atlasPage || states_.filter == TextureFilter::LinearMip) return false;
    // Clamped: the border stands in for the clamped edge up to two texels beyond it (one-texel-
    // per-pixel drawing reaches a texel past the edge). Repeating: only coordinates within the
    // picture, sampled nearest, look the same from the atlas.
    const float reach = static_cast<float>(kAtlasBorder) - 1.0f;
    float low = -reach;
    float highU = static_cast<float>(info.width) + reach;
    float highV = static_cast<float>(info.height) + reach;
    if (states_.address == TextureAddress::Wrap) {
        // Linear filtering with wrap blends edge texels with the opposite edge, but the atlas
        // holds repeated edge texels there, so the atlas is refused.
        if (states_.filter != TextureFilter::Nearest) return false;
        low = 0.0f;
        highU = static_cast<float>(info.width);
        highV = static_cast<float>(info.height);
    }
    // Every vertex of the call must pass, because Draw remaps either all of them or none.
    for (int i = 0; i < count; ++i) {
        const float u = vertices[i].u * static_cast<float>(info.width);
        const float v = vertices[i].v * static_cast<float>(info.height);
        // The condition is written negated so that a NaN coordinate also fails.
        if (!(u >= low && u <= highU && v >= low && v <= highV)) return false;
    }
    return true;
}

void GlRenderDevice::UpdateTexture(TextureId texture, const uint32_t* argb) {
    auto found = textures_.find(texture);
    // Unknown ids and null texels are ignored.
    if (found == textures_.end() || !argb) return;
    Flush();
    TextureInfo& info = found->second;
    glBindTexture(GL_TEXTURE_2D, info.glName);
    // The texels must cover the texture's full recorded size. The atlas copy is refreshed as well,
    // so both sources show the same picture.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, info.width, info.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb);
    if (info.mipmaps) generateMipmap_(GL_TEXTURE_2D);
    CopyToAtlas(info, argb);
}

TextureId GlRenderDevice::CreateRenderTarget(int width, int height) {
    // Without all four framebuffer functions, the device cannot make render targets and reports 0,
    // as the interface allows.
    if (!genFramebuffers_ || !bindFramebuffer_ || !framebufferTexture2D_ || !checkFramebufferStatus_) return 0;
    // Passing no texels gives a blank texture and, through CreateTexture's test, no atlas copy.
    TextureId id = CreateTexture(width, height, nullptr, false);
    if (!id) return 0;
    TextureInfo& info = textures_[id];
    genFramebuffers_(1, &info.framebuffer);
    bindFramebuffer_(kFramebuffer, info.framebuffer);
    framebufferTexture2D_(kFramebuffer, kColourAttachment0, GL_TEXTURE_2D, info.glName, 0);
    bool complete = checkFramebufferStatus_(kFramebuffer) == kFramebufferComplete;
    // The previous binding is restored, so creating a target leaves the current drawing target
    // unchanged.
    bindFramebuffer_(kFramebuffer, renderTarget_ ? textures_[renderTarget_].framebuffer : 0);
    // An incomplete framebuffer is removed again, together with its texture.
    if (!complete) {
        DestroyTexture(id);
        return 0;
    }
    return id;
}

void GlRenderDevice::DestroyTexture(TextureId texture) {
    auto found = textures_.find(texture);
    if (found == textures_.end()) return;
    // The batch may still use this texture, so it is drawn before the texture goes.
    Flush();
    // Its place in an atlas is not reused: pictures live as long as the program.
    if (renderTarget_ == texture) SetRenderTarget(0);
    if (found->second.framebuffer && deleteFramebuffers_) deleteFramebuffers_(1, &found->second.framebuffer);
    glDeleteTextures(1, &found->second.glName);
    textures_.erase(found);
}

bool GlRenderDevice::SetRenderTarget(TextureId texture) {
    unsigned framebuffer = 0;
    if (texture) {
        auto found = textures_.find(texture);
        // Unknown ids and textures without a framebuffer return false and change nothing.
        if (found == textures_.end() || !found->second.framebuffer) return false;
        framebuffer = found->second.framebuffer;
    }
    // Batched vertices belong to the old target, so they are drawn before the switch.
    Flush();
    if (bindFramebuffer_) bindFramebuffer_(kFramebuffer, framebuffer);
    renderTarget_ = texture;
    // The new target's size and row order need a new viewport and projection.
    ApplyViewport();
    return true;
}

bool GlRenderDevice::ReadTexture(TextureId texture, std::vector<uint32_t>& argb) {
    auto found = textures_.find(texture);
    if (found == textures_.end()) return false;
    // Pending drawing into this target is flushed first, so the read-back includes it.
    Flush();
    argb.resize(static_cast<size_t>(found->second.width) * found->second.height);
    glBindTexture(GL_TEXTURE_2D, found->second.glName);
    // Because drawing into a target is flipped, the first row read back is the top row.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb.data());
    return true;
}

void GlRenderDevice::Draw(PrimitiveKind kind, const ScreenVertex* vertices, int count, TextureId texture) {
    // Empty calls and unknown textures draw nothing and leave the batch untouched.
    if (count <= 0) return;
    float atlasScaleU = 0, atlasScaleV = 0, atlasOffsetU = 0, atlasOffsetV = 0;
    bool fromAtlas = false;
    if (texture) {
        auto found = textures_.find(texture);
        if (found == textures_.end()) return;
        const TextureInfo& info = found->second;
        // When the atlas can stand in, coordinates are mapped into the picture's cell and the page
        // replaces the texture. Consecutive small pictures on one page then share a batch.
        if (AtlasCovers(info, vertices, count)) {
            fromAtlas = true;
            atlasScaleU = static_cast<float>(info.width) / kAtlasSide;
            atlasScaleV = static_cast<float>(info.height) / kAtlasSide;
            atlasOffsetU = static_cast<float>(info.atlasX) / kAtlasSide;
            atlasOffsetV = static_cast<float>(info.atlasY) / kAtlasSide;
            texture = info.atlasPage;
        }
    }
    // A change of primitive kind, or of the texture after any atlas substitution, ends the batch.
    if (kind != batchKind_ || texture != batchTexture_) {
        Flush();
        batchKind_ = kind;
        batchTexture_ = texture;
    }
    for (int i = 0; i < count; ++i) {
        const ScreenVertex& in = vertices[i];
        GlVertex out;
        out.x = in.x;
        out.y = in.y;
        out.z = in.z;
        // ARGB is split into bytes in the r, g, b, a order that the colour array reads; rhw is not
        // copied.
        out.r = static_cast<uint8_t>(in.colour >> 16);
        out.g = static_cast<uint8_t>(in.colour >> 8);
        out.b = static_cast<uint8_t>(in.colour);
        out.a = static_cast<uint8_t>(in.colour >> 24);
        // Example: a 64-wide picture at atlasX 3 maps u = 1 to 3/2048 + 64/2048 = 67/2048.
        out.u = fromAtlas ? atlasOffsetU + in.u * atlasScaleU : in.u;
        out.v = fromAtlas ? atlasOffsetV + in.v * atlasScaleV : in.v;
        batch_.push_back(out);
    }
    // This bounds the batch at about 6 × 8192 vertices; a single call may push it past that before
    // the check runs.
    if (batch_.size() >= 6 * 8192) Flush();
}

void GlRenderDevice::Flush() {
    if (batch_.empty()) return;
    if (batchTexture_) {
        // The batch texture is still in textures_, because DestroyTexture flushes before erasing.
        TextureInfo& info = textures_[batchTexture_];
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, info.glName);
        // The sampling parameters go to the texture just bound.
        ApplyTextureParams(info);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    // The pointers into batch_ are used by glDrawArrays before the clear, while the vector still
    // holds the vertices.
    const GlVertex* base = batch_.data();
    glVertexPointer(3, GL_FLOAT, sizeof(GlVertex), &base->x);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(GlVertex), &base->r);
    glTexCoordPointer(2, GL_FLOAT, sizeof(GlVertex), &base->u);
    glDrawArrays(batchKind_ == PrimitiveKind::Lines ? GL_LINES : GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
    batch_.clear();
}

void GlRenderDevice::Clear(uint32_t argb, float depth) {
    Flush();
    // Re-applying the viewport at each clear picks up changes to the window size.
    ApplyViewport();
    if (!renderTarget_) {
        // Black bars outside the picture, then the picture's own colour inside it.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        int x, y, w, h, windowWidth, windowHeight;
        ViewportRect(x, y, w, h);
        SDL_GL_GetDrawableSize(window_, &windowWidth, &windowHeight);
        glEnable(GL_SCISSOR_TEST);
        // Rows are counted from the bottom of the window here, as in ApplyViewport.
        glScissor(x, windowHeight - y - h, w, h);
    }
    glClearColor(((argb >> 16) & 255) / 255.0f, ((argb >> 8) & 255) / 255.0f, (argb & 255) / 255.0f,
                 ((argb >> 24) & 255) / 255.0f);
    glClearDepth(depth);
    GLboolean depthMask = states_.depthWrite;
    // glClear writes depth only while the depth mask is on, so the mask is forced on and then
    // restored from the shadow.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthMask(depthMask);
    // Render targets are cleared whole, without a scissor.
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderDevice::Present() {
    // Pending vertices must reach the back buffer before it is swapped.
    Flush();
    SDL_GL_SwapWindow(window_);
}

bool GlRenderDevice::ReadScreen(std::vector<uint32_t>& argb, int& width, int& height) {
    Flush();
    // glFinish waits for all drawing to complete before the read.
    glFinish();
    int x, y, w, h, windowWidth, windowHeight;
    ViewportRect(x, y, w, h);
    SDL_GL_GetDrawableSize(window_, &windowWidth, &windowHeight);
    std::vector<uint32_t> rows(static_cast<size_t>(w) * h);
    glReadBuffer(GL_BACK);
    // Only the letterboxed picture is read, not the bars. In a scaled window, w and h are the
    // scaled size rather than the screen size.
    glReadPixels(x, windowHeight - y - h, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    width = w;
    height = h;
    argb.resize(rows.size());
    // glReadPixels returns the bottom row first, so the rows are reversed into top-to-bottom
    // order.
    for (int row = 0; row < h; ++row) {
        std::copy_n(rows.begin() + static_cast<ptrdiff_t>(h - 1 - row) * w, w,
                    argb.begin() + static_cast<ptrdiff_t>(row) * w);
    }
    // Only the GL error check reports failure; argb and the sizes are set either way.
    return glGetError() == GL_NO_ERROR;
}
