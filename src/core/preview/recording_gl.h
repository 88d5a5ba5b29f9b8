// A Gl that draws nothing and writes down every call, one line each
// ("glTranslatef(0, -18, 170)"), with the checks a real driver would fail
// on: matrix stacks, begin/end and list nesting, lists called unbuilt.
#pragma once

#include "preview/gl.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace pitwright {

// "GL_PROJECTION" for a known enumerant, else its value in hex.
std::string glEnumName(GlEnum value);

class RecordingGl : public Gl {
public:
    std::vector<std::string> calls;
    // Misuses found while recording, in order ("glPopMatrix on an empty
    // GL_PROJECTION stack"); empty for a sound sequence.
    std::vector<std::string> errors;
    int maxProjectionDepth = 1; // deepest the projection stack went, counting its base
    int maxModelViewDepth = 1;
    // Capabilities switched on now (lights, texturing, tests), as a driver
    // would hold them: switches compiled into a list act when it is called.
    std::set<GlEnum> enabled;
    // What was switched on when each texture was last bound outside a list.
    std::map<std::uint32_t, std::set<GlEnum>> enabledAtBind;

    void matrixMode(GlEnum mode) override;
    void loadIdentity() override;
    void pushMatrix() override;
    void popMatrix() override;
    void translate(float x, float y, float z) override;
    void rotate(float degrees, float x, float y, float z) override;
    void scale(float x, float y, float z) override;
    void perspective(double fovY, double aspect, double zNear, double zFar) override;
    void viewport(int x, int y, int width, int height) override;

    void clear(std::uint32_t mask) override;
    void clearColor(float r, float g, float b, float a) override;
    void clearDepth(double depth) override;
    void shadeModel(GlEnum mode) override;
    void enable(GlEnum capability) override;
    void disable(GlEnum capability) override;
    void alphaFunc(GlEnum func, float ref) override;
    void pixelStorei(GlEnum name, int value) override;

    void lightModeli(GlEnum name, int value) override;
    void lightfv(GlEnum light, GlEnum name, const float* values) override;
    void materialfv(GlEnum face, GlEnum name, const float* values) override;
    void materialf(GlEnum face, GlEnum name, float value) override;

    std::uint32_t genLists(int range) override;
    void newList(std::uint32_t list, GlEnum mode) override;
    void endList() override;
    void callList(std::uint32_t list) override;

    std::uint32_t genTexture() override;
    void bindTexture(GlEnum target, std::uint32_t texture) override;
    void texEnvi(GlEnum target, GlEnum name, int value) override;
    void texParameteri(GlEnum target, GlEnum name, int value) override;
    void texImage2D(GlEnum target, int level, int components, int width, int height, int border,
                    GlEnum format, GlEnum type, const void* pixels) override;
    void build2DMipmaps(GlEnum target, int components, int width, int height, GlEnum format,
                        GlEnum type, const void* pixels) override;

    void begin(GlEnum mode) override;
    void end() override;
    void vertex(float x, float y, float z) override;
    void normal(float x, float y, float z) override;
    void texCoord(float s, float t) override;

private:
    void record(std::string line) { calls.push_back(std::move(line)); }
    int& depth();

    GlEnum m_matrixMode = gl::kModelView;
    int m_projectionDepth = 1, m_modelViewDepth = 1;
    bool m_inBegin = false;
    bool m_inList = false;
    std::uint32_t m_nextList = 1, m_listsEnd = 1, m_nextTexture = 1;
    std::set<std::uint32_t> m_builtLists;
    std::uint32_t m_currentList = 0;
    int m_listDepth = 0;
    std::map<std::uint32_t, int> m_listMaxDepth; // pushes a list makes beyond its caller's
    // The glEnable (true) and glDisable calls of each list, in order.
    std::map<std::uint32_t, std::vector<std::pair<GlEnum, bool>>> m_listSwitches;
    void switchCapability(GlEnum capability, bool on);
};

} // namespace pitwright
