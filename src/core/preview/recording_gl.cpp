/*
 * Implements a Gl that draws nothing. Each call becomes a readable text line passed to record, and
 * the class keeps enough state to check the order of calls. It follows the matrix mode, the depth
 * of both matrix stacks, the enabled capabilities, which lists were reserved and built, and
 * whether a glBegin or a list compile is open. It pushes a message into errors whenever that order
 * goes wrong. While a list compiles, calls are recorded but their effects are stored per list and
 * replayed by callList, so enabled and the maximum depths show what the calls reach once the lists
 * run.
 */
#include "preview/recording_gl.h"

#include <charconv>
#include <map>

namespace pitwright {

namespace {

// With no format given, to_chars writes the shortest text that reads back as the same value,
// independent of locale.
std::string num(double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A separate float overload prints 0.4f as 0.4 instead of the longer text of its double value.
std::string num(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string args(std::initializer_list<std::string> parts) {
    std::string out = "(";
    bool first = true;
    for (const auto& p : parts) {
        if (!first)
            out += ", ";
        out += p;
        first = false;
    }
    return out + ")";
}

// Reads exactly four floats, the vector that materialfv and lightfv pass.
std::string four(const float* v) {
    return num(v[0]) + ", " + num(v[1]) + ", " + num(v[2]) + ", " + num(v[3]);
}

} // namespace

// Known values print by their GL names; any other value prints as lower-case hex, e.g. 0x1234.
std::string glEnumName(GlEnum value) {
    static const std::map<GlEnum, const char*> names = {
        {gl::kModelView, "GL_MODELVIEW"},
        {gl::kProjection, "GL_PROJECTION"},
        {gl::kTriangles, "GL_TRIANGLES"},
        {gl::kQuads, "GL_QUADS"},
        {gl::kLighting, "GL_LIGHTING"},
        {gl::kDepthTest, "GL_DEPTH_TEST"},
        {gl::kAlphaTest, "GL_ALPHA_TEST"},
        {gl::kTexture2D, "GL_TEXTURE_2D"},
        {gl::light(0), "GL_LIGHT0"},
        {gl::light(1), "GL_LIGHT1"},
        {gl::light(2), "GL_LIGHT2"},
        {gl::light(3), "GL_LIGHT3"},
        {gl::light(4), "GL_LIGHT4"},
        {gl::light(5), "GL_LIGHT5"},
        {gl::light(6), "GL_LIGHT6"},
        {gl::light(7), "GL_LIGHT7"},
        {gl::kAmbient, "GL_AMBIENT"},
        {gl::kDiffuse, "GL_DIFFUSE"},
        {gl::kSpecular, "GL_SPECULAR"},
        {gl::kPosition, "GL_POSITION"},
        {gl::kShininess, "GL_SHININESS"},
        {gl::kFrontAndBack, "GL_FRONT_AND_BACK"},
        {gl::kLightModelTwoSide, "GL_LIGHT_MODEL_TWO_SIDE"},
        {gl::kLightModelColorControl, "GL_LIGHT_MODEL_COLOR_CONTROL"},
        {gl::kSeparateSpecularColor, "GL_SEPARATE_SPECULAR_COLOR"},
        {gl::kSmooth, "GL_SMOOTH"},
        {gl::kGreater, "GL_GREATER"},
        {gl::kCompile, "GL_COMPILE"},
        {gl::kTextureEnv, "GL_TEXTURE_ENV"},
        {gl::kTextureEnvMode, "GL_TEXTURE_ENV_MODE"},
        {gl::kModulate, "GL_MODULATE"},
        {gl::kTextureMagFilter, "GL_TEXTURE_MAG_FILTER"},
        {gl::kTextureMinFilter, "GL_TEXTURE_MIN_FILTER"},
        {gl::kLinear, "GL_LINEAR"},
        {gl::kUnpackAlignment, "GL_UNPACK_ALIGNMENT"},
        {gl::kRgb, "GL_RGB"},
        {gl::kRgba, "GL_RGBA"},
        {gl::kUnsignedByte, "GL_UNSIGNED_BYTE"},
    };
    auto it = names.find(value);
    if (it != names.end())
        return it->second;
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, value, 16);
    return "0x" + std::string(buf, r.ptr);
}

// Only the projection mode has its own counter; every other mode counts against the model-view
// stack.
int& RecordingGl::depth() {
    return m_matrixMode == gl::kProjection ? m_projectionDepth : m_modelViewDepth;
}

void RecordingGl::matrixMode(GlEnum mode) {
    record("glMatrixMode" + args({glEnumName(mode)}));
    // During a compile the call is only recorded, so m_matrixMode keeps the mode in force outside
    // the list.
    if (!m_inList)
        m_matrixMode = mode;
}

void RecordingGl::loadIdentity() {
    record("glLoadIdentity()");
}

// Inside a list being compiled nothing runs; the list's own balance is
// checked at its end and its depth counted when it is called.
void RecordingGl::pushMatrix() {
    record("glPushMatrix()");
    if (m_inList) {
        // Inside a list a push counts against the list's own depth, and its deepest point is kept
        // for callList to add to the live stack.
        m_listMaxDepth[m_currentList] = std::max(m_listMaxDepth[m_currentList], ++m_listDepth);
        return;
    }
    int& d = depth();
    ++d;
    // Both maxima are refreshed after every push outside a list.
    maxProjectionDepth = std::max(maxProjectionDepth, m_projectionDepth);
    maxModelViewDepth = std::max(maxModelViewDepth, m_modelViewDepth);
}

void RecordingGl::popMatrix() {
    record("glPopMatrix()");
    if (m_inList) {
        // A list may pop only what it pushed itself. Going below its start is reported, and the
        // count still goes negative, so endList also reports the imbalance.
        if (--m_listDepth < 0)
            errors.push_back("glPopMatrix below the start of list " +
                             std::to_string(m_currentList));
        return;
    }
    int& d = depth();
    // A depth of 1 is the stack's bottom matrix, which cannot be popped; after the error the depth
    // stays as it was.
    if (d <= 1)
        errors.push_back("glPopMatrix on an empty " + glEnumName(m_matrixMode) + " stack");
    else
        --d;
}

void RecordingGl::translate(float x, float y, float z) {
    record("glTranslatef" + args({num(x), num(y), num(z)}));
}

void RecordingGl::rotate(float degrees, float x, float y, float z) {
    record("glRotatef" + args({num(degrees), num(x), num(y), num(z)}));
}

void RecordingGl::scale(float x, float y, float z) {
    record("glScalef" + args({num(x), num(y), num(z)}));
}

void RecordingGl::perspective(double fovY, double aspect, double zNear, double zFar) {
    record("gluPerspective" + args({num(fovY), num(aspect), num(zNear), num(zFar)}));
}

void RecordingGl::viewport(int x, int y, int width, int height) {
    record("glViewport" + args({std::to_string(x), std::to_string(y), std::to_string(width),
                                std::to_string(height)}));
}

void RecordingGl::clear(std::uint32_t mask) {
    std::string bits;
    // Each known bit is named and joined with " | "; other bits are left out, and a mask with
    // neither bit prints as glClear().
    if (mask & gl::kColorBufferBit)
        bits = "GL_COLOR_BUFFER_BIT";
    if (mask & gl::kDepthBufferBit)
        bits += std::string(bits.empty() ? "" : " | ") + "GL_DEPTH_BUFFER_BIT";
    record("glClear" + args({bits}));
}

void RecordingGl::clearColor(float r, float g, float b, float a) {
    record("glClearColor" + args({num(r), num(g), num(b), num(a)}));
}

void RecordingGl::clearDepth(double depth) {
    record("glClearDepth" + args({num(depth)}));
}

void RecordingGl::shadeModel(GlEnum mode) {
    record("glShadeModel" + args({glEnumName(mode)}));
}

// While a list compiles, switches are queued for it in call order; outside a list they change the
// live enabled set at once.
void RecordingGl::switchCapability(GlEnum capability, bool on) {
    if (m_inList)
        m_listSwitches[m_currentList].emplace_back(capability, on);
    else if (on)
        enabled.insert(capability);
    else
        enabled.erase(capability);
}

void RecordingGl::enable(GlEnum capability) {
    record("glEnable" + args({glEnumName(capability)}));
    switchCapability(capability, true);
}

void RecordingGl::disable(GlEnum capability) {
    record("glDisable" + args({glEnumName(capability)}));
    switchCapability(capability, false);
}

void RecordingGl::alphaFunc(GlEnum func, float ref) {
    record("glAlphaFunc" + args({glEnumName(func), num(ref)}));
}

void RecordingGl::pixelStorei(GlEnum name, int value) {
    record("glPixelStorei" + args({glEnumName(name), std::to_string(value)}));
}

void RecordingGl::lightModeli(GlEnum name, int value) {
    // The colour-control value is itself an enum, so it prints by name; other light-model values
    // print as numbers.
    const std::string v = name == gl::kLightModelColorControl
                              ? glEnumName(static_cast<GlEnum>(value))
                              : std::to_string(value);
    record("glLightModeli" + args({glEnumName(name), v}));
}

void RecordingGl::lightfv(GlEnum light, GlEnum name, const float* values) {
    record("glLightfv" + args({glEnumName(light), glEnumName(name), four(values)}));
}

void RecordingGl::materialfv(GlEnum face, GlEnum name, const float* values) {
    record("glMaterialfv" + args({glEnumName(face), glEnumName(name), four(values)}));
}

void RecordingGl::materialf(GlEnum face, GlEnum name, float value) {
    record("glMaterialf" + args({glEnumName(face), glEnumName(name), num(value)}));
}

std::uint32_t RecordingGl::genLists(int range) {
    // Names are handed out upward from m_nextList and never freed, so a range of n reserves first
    // through first + n - 1.
    const std::uint32_t first = m_nextList;
    m_nextList += static_cast<std::uint32_t>(range);
    record("glGenLists" + args({std::to_string(range)}) + " = " + std::to_string(first));
    return first;
}

void RecordingGl::newList(std::uint32_t list, GlEnum mode) {
    record("glNewList" + args({std::to_string(list), glEnumName(mode)}));
    // An error is reported, but compiling still starts, so the rest of the sequence is still
    // checked.
    if (m_inList)
        errors.push_back("glNewList inside list " + std::to_string(m_currentList));
    // 0 is never a list name, and names at or above m_nextList were never given out by genLists.
    if (list == 0 || list >= m_nextList)
        errors.push_back("glNewList of list " + std::to_string(list) + ", never reserved");
    m_inList = true;
    m_currentList = list;
    m_listDepth = 0;
    // Compiling a list again replaces its recorded depth and switches.
    m_listMaxDepth[list] = 0;
    m_listSwitches[list].clear();
}

void RecordingGl::endList() {
    record("glEndList()");
    if (!m_inList)
        errors.push_back("glEndList outside a list");
    else if (m_listDepth != 0)
        errors.push_back("list " + std::to_string(m_currentList) + " leaves the matrix stack " +
                         std::to_string(m_listDepth) + " level(s) off");
    if (m_inBegin)
        errors.push_back("glEndList inside glBegin");
    // The list is closed and marked built even after an error, so a later callList of it adds no
    // second error.
    m_inList = false;
    m_builtLists.insert(m_currentList);
}

void RecordingGl::callList(std::uint32_t list) {
    record("glCallList" + args({std::to_string(list)}));
    if (!m_builtLists.contains(list))
        errors.push_back("glCallList of list " + std::to_string(list) + ", never built");
    const auto switches = m_listSwitches[list]; // a copy: a list may call itself
    // Replays the list's enables and disables in compiled order; during another compile they are
    // queued for that list instead.
    for (const auto& [capability, on] : switches)
        switchCapability(capability, on);
    if (m_inList)
        return;
    // The list's deepest point is added to the current depth of the stack in force; e.g.
    // model-view depth 2 and a list that pushes once give a maximum of at least 3.
    const int extra = m_listMaxDepth[list];
    if (m_matrixMode == gl::kProjection)
        maxProjectionDepth = std::max(maxProjectionDepth, m_projectionDepth + extra);
    else
        maxModelViewDepth = std::max(maxModelViewDepth, m_modelViewDepth + extra);
}

std::uint32_t RecordingGl::genTexture() {
    // Texture names count up one at a time from m_nextTexture.
    const std::uint32_t name = m_nextTexture++;
    record("glGenTextures(1) = " + std::to_string(name));
    return name;
}

void RecordingGl::bindTexture(GlEnum target, std::uint32_t texture) {
    record("glBindTexture" + args({glEnumName(target), std::to_string(texture)}));
    // Outside a list, each texture name keeps the enabled set in force at its latest bind, so that
    // state can be read back afterwards.
    if (!m_inList)
        enabledAtBind[texture] = enabled;
}

void RecordingGl::texEnvi(GlEnum target, GlEnum name, int value) {
    record("glTexEnvi" +
           args({glEnumName(target), glEnumName(name), glEnumName(static_cast<GlEnum>(value))}));
}

void RecordingGl::texParameteri(GlEnum target, GlEnum name, int value) {
    record("glTexParameteri" +
           args({glEnumName(target), glEnumName(name), glEnumName(static_cast<GlEnum>(value))}));
}

void RecordingGl::texImage2D(GlEnum target, int level, int components, int width, int height,
                             int border, GlEnum format, GlEnum type, const void* pixels) {
    // The pixel data itself is not recorded, only whether a pointer was given.
    record("glTexImage2D" +
           args({glEnumName(target), std::to_string(level), std::to_string(components),
                 std::to_string(width), std::to_string(height), std::to_string(border),
                 glEnumName(format), glEnumName(type), pixels ? "pixels" : "null"}));
}

void RecordingGl::build2DMipmaps(GlEnum target, int components, int width, int height,
                                 GlEnum format, GlEnum type, const void* pixels) {
    record("gluBuild2DMipmaps" +
           args({glEnumName(target), std::to_string(components), std::to_string(width),
                 std::to_string(height), glEnumName(format), glEnumName(type),
                 pixels ? "pixels" : "null"}));
}

void RecordingGl::begin(GlEnum mode) {
    record("glBegin" + args({glEnumName(mode)}));
    // A second glBegin is reported, and the open flag stays set.
    if (m_inBegin)
        errors.push_back("glBegin inside glBegin");
    m_inBegin = true;
}

void RecordingGl::end() {
    record("glEnd()");
    // An unmatched glEnd is reported; the flag ends cleared either way.
    if (!m_inBegin)
        errors.push_back("glEnd without glBegin");
    m_inBegin = false;
}

void RecordingGl::vertex(float x, float y, float z) {
    record("glVertex3f" + args({num(x), num(y), num(z)}));
}

void RecordingGl::normal(float x, float y, float z) {
    record("glNormal3f" + args({num(x), num(y), num(z)}));
}

void RecordingGl::texCoord(float s, float t) {
    record("glTexCoord2f" + args({num(s), num(t)}));
}

} // namespace pitwright
