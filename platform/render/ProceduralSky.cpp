/*
 * Paints a sky by finding the view direction of each pixel and colouring it by height and by
 * nearness to the sun. Create builds the shader program and an empty vertex array; Draw combines
 * the projection with the camera's rotation, inverts the product with InvertMatrix and hands it to
 * the fragment shader. The triangle's corners come from the vertex number, so there is no vertex
 * buffer. Draw leaves blending and the depth test off, so code that needs either afterwards must
 * turn it on.
 */
#include "platform/render/ProceduralSky.h"

#include <epoxy/gl.h>

#include <cmath>

#include "platform/render/ShaderProgram.h"

namespace platform {

namespace {

// One triangle that covers the screen, at the far plane (z = 1 passes LEQUAL against a clear).
const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Height is the y of the unit direction: at 0.1 the colour is already about 28% of the way from
// horizon to zenith, and below the horizon the lower colour is reached at -0.3. The disc is full
// within about 1.4 degrees of the sun and fades out by about 2.
const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewRotProj;  // screen to directions from the eye
uniform vec3 uToSun;
uniform vec3 uZenith, uHorizon, uBelow, uSun;
out vec4 fragColor;
void main() {
  vec4 p = uInvViewRotProj * vec4(vNdc, 0.0, 1.0);
  vec3 dir = normalize(p.xyz / p.w);
  float h = dir.y;
  // Deeper blue as the view climbs, fast at first: the haze sits low on the horizon.
  vec3 c = h >= 0.0 ? mix(uHorizon, uZenith, pow(h, 0.55)) : mix(uHorizon, uBelow, smoothstep(0.0, 0.3, -h));
  float s = max(dot(dir, uToSun), 0.0);
  // A wide soft glow, a tighter halo and the disc itself.
  c += uSun * (0.28 * pow(s, 8.0) + 0.35 * pow(s, 90.0));
  c = mix(c, uSun * 1.1, smoothstep(0.9994, 0.9997, s));
  fragColor = vec4(min(c, vec3(1.0)), 1.0);
}
)";

}  // namespace

// The adjugate divided by the determinant. The cofactors go to a local array first, so a failure
// leaves `out` alone and `m` and `out` may be the same array.
bool InvertMatrix(const float (&m)[16], float (&out)[16]) {
  float inv[16];
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] + m[13] * m[6] * m[11] -
           m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] - m[12] * m[6] * m[11] +
           m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] -
           m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] - m[12] * m[5] * m[10] +
            m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] - m[13] * m[2] * m[11] +
           m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] + m[12] * m[2] * m[11] -
           m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] - m[12] * m[1] * m[11] +
           m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] + m[12] * m[1] * m[10] -
            m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] -
           m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] +
           m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] -
            m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] +
            m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] +
           m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] -
           m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] +
            m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
            m[8] * m[2] * m[5];
  // The determinant reuses four cofactors computed above. NaN would pass the size comparison,
  // hence the separate finite test.
  const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  if (!std::isfinite(det) || std::fabs(det) < 1e-30f) return false;
  for (int i = 0; i < 16; ++i) out[i] = inv[i] / det;
  return true;
}

std::unique_ptr<ProceduralSky> ProceduralSky::Create(std::string& error) {
  std::unique_ptr<ProceduralSky> sky(new ProceduralSky());
  sky->program_ = ShaderProgram::Build("sky", kSkyVertex, kSkyFragment, error);
  if (!sky->program_) return nullptr;
  // The core profile refuses to draw without a bound vertex array, even when the shader reads no
  // attributes.
  glGenVertexArrays(1, &sky->vao_);
  return sky;
}

ProceduralSky::~ProceduralSky() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void ProceduralSky::Draw(const float (&projection)[16], const engine::Vector3& right, const engine::Vector3& up,
                         const engine::Vector3& forward, const engine::Vector3& toSun, const SkyColors& colors) {
  // The view's turn alone, without its position: directions, not points, so a camera far out
  // on a course keeps its precision. GL's eye looks down -z.
  const float turn[16] = {right.x, up.x, -forward.x, 0, right.y, up.y, -forward.y, 0,
                          right.z, up.z, -forward.z, 0, 0,       0,    0,          1};
  float rotProj[16];
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float sum = 0;
      // Column-major product with the turn applied first, then the projection; the inverse
      // therefore leads from the screen back to world directions.
      for (int k = 0; k < 4; ++k) sum += projection[k * 4 + r] * turn[c * 4 + k];
      rotProj[c * 4 + r] = sum;
    }
  float inverse[16];
  // A projection that cannot be inverted draws nothing, and no GL state has been touched yet.
  if (!InvertMatrix(rotProj, inverse)) return;
  const float len = toSun.magnitude();
  // The shader compares cosines, so the direction must have length 1. A zero vector cannot be
  // scaled to that and puts the sun straight overhead.
  const engine::Vector3 sun = len > 1e-6f ? toSun / len : engine::Vector3{0, 1, 0};
  program_->Use();
  glUniformMatrix4fv(program_->Uniform("uInvViewRotProj"), 1, GL_FALSE, inverse);
  glUniform3f(program_->Uniform("uToSun"), sun.x, sun.y, sun.z);
  auto rgb = [&](const char* name, const engine::Color& c) { glUniform3f(program_->Uniform(name), c.r, c.g, c.b); };
  rgb("uZenith", colors.zenith);
  rgb("uHorizon", colors.horizon);
  rgb("uBelow", colors.below);
  rgb("uSun", colors.sun);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  // Depth writes go back on because glClear obeys the mask too: left off, a later clear would keep
  // the old depth.
  glDepthMask(GL_TRUE);
}

}  // namespace platform
