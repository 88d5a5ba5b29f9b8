// The OpenGL 1.1 and GLU calls the preview makes, behind an interface: the
// window implements it with real OpenGL, the tests and the command line with
// a recorder, so the picture algorithm runs without a display.
#pragma once

#include <cstdint>

namespace pitwright {

// OpenGL's enumerants, with OpenGL's own values so an implementation passes
// them straight through.
using GlEnum = std::uint32_t;

namespace gl {
inline constexpr GlEnum kFalse = 0, kTrue = 1;
// Matrices
inline constexpr GlEnum kModelView = 0x1700, kProjection = 0x1701;
// Primitives
inline constexpr GlEnum kTriangles = 0x0004, kQuads = 0x0007;
// Capabilities
inline constexpr GlEnum kLighting = 0x0B50, kDepthTest = 0x0B71, kAlphaTest = 0x0BC0,
                        kTexture2D = 0x0DE1;
inline constexpr GlEnum kLight0 = 0x4000; // kLight0 + i for light i
// Lights and materials
inline constexpr GlEnum kAmbient = 0x1200, kDiffuse = 0x1201, kSpecular = 0x1202,
                        kPosition = 0x1203, kShininess = 0x1601;
inline constexpr GlEnum kFrontAndBack = 0x0408;
inline constexpr GlEnum kLightModelTwoSide = 0x0B52, kLightModelColorControl = 0x81F8,
                        kSeparateSpecularColor = 0x81FA;
inline constexpr GlEnum kSmooth = 0x1D01;
inline constexpr GlEnum kGreater = 0x0204;
// Buffers
inline constexpr std::uint32_t kColorBufferBit = 0x4000, kDepthBufferBit = 0x0100;
// Display lists
inline constexpr GlEnum kCompile = 0x1300;
// Textures
inline constexpr GlEnum kTextureEnv = 0x2300, kTextureEnvMode = 0x2200, kModulate = 0x2100;
inline constexpr GlEnum kTextureMagFilter = 0x2800, kTextureMinFilter = 0x2801, kLinear = 0x2601;
inline constexpr GlEnum kUnpackAlignment = 0x0CF5;
inline constexpr GlEnum kRgb = 0x1907, kRgba = 0x1908, kUnsignedByte = 0x1401;

constexpr GlEnum light(int i) {
    return kLight0 + static_cast<GlEnum>(i);
}
} // namespace gl

class Gl {
public:
    virtual ~Gl() = default;

    // Matrices
    virtual void matrixMode(GlEnum mode) = 0;
    virtual void loadIdentity() = 0;
    virtual void pushMatrix() = 0;
    virtual void popMatrix() = 0;
    virtual void translate(float x, float y, float z) = 0;
    virtual void rotate(float degrees, float x, float y, float z) = 0;
    virtual void scale(float x, float y, float z) = 0;
    virtual void perspective(double fovY, double aspect, double zNear, double zFar) = 0; // GLU
    virtual void viewport(int x, int y, int width, int height) = 0;

    // State
    virtual void clear(std::uint32_t mask) = 0;
    virtual void clearColor(float r, float g, float b, float a) = 0;
    virtual void clearDepth(double depth) = 0;
    virtual void shadeModel(GlEnum mode) = 0;
    virtual void enable(GlEnum capability) = 0;
    virtual void disable(GlEnum capability) = 0;
    virtual void alphaFunc(GlEnum func, float ref) = 0;
    virtual void pixelStorei(GlEnum name, int value) = 0;

    // Lights and materials
    virtual void lightModeli(GlEnum name, int value) = 0;
    virtual void lightfv(GlEnum light, GlEnum name, const float* values) = 0;   // four values
    virtual void materialfv(GlEnum face, GlEnum name, const float* values) = 0; // four values
    virtual void materialf(GlEnum face, GlEnum name, float value) = 0;

    // Display lists
    virtual std::uint32_t genLists(int range) = 0;
    virtual void newList(std::uint32_t list, GlEnum mode) = 0;
    virtual void endList() = 0;
    virtual void callList(std::uint32_t list) = 0;

    // Textures
    virtual std::uint32_t genTexture() = 0; // glGenTextures for one name
    virtual void bindTexture(GlEnum target, std::uint32_t texture) = 0;
    virtual void texEnvi(GlEnum target, GlEnum name, int value) = 0;
    virtual void texParameteri(GlEnum target, GlEnum name, int value) = 0;
    virtual void texImage2D(GlEnum target, int level, int components, int width, int height,
                            int border, GlEnum format, GlEnum type, const void* pixels) = 0;
    virtual void build2DMipmaps(GlEnum target, int components, int width, int height, GlEnum format,
                                GlEnum type, const void* pixels) = 0; // GLU

    // Geometry
    virtual void begin(GlEnum mode) = 0;
    virtual void end() = 0;
    virtual void vertex(float x, float y, float z) = 0;
    virtual void normal(float x, float y, float z) = 0;
    virtual void texCoord(float s, float t) = 0;
};

} // namespace pitwright
