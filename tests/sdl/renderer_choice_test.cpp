// Which renderer draws the window: a software rasteriser behind OpenGL is told from a GPU by the
// name it gives.
#include <gtest/gtest.h>

#include "platform/sdl/RendererChoice.h"

namespace lockstep {
namespace {

TEST(RendererChoice, TellsSoftwareRasterisersFromGpus) {
    const struct {
        const char* name;
        bool software;
    } cases[] = {
        {"opengl (llvmpipe (LLVM 15.0.6, 256 bits))", true},
        {"opengl (softpipe)", true},
        {"opengles2 (Software Rasterizer)", true},
        {"opengl (SWRAST)", true},
        {"opengl (Mesa Intel(R) UHD Graphics 620 (KBL GT2))", false},
        {"opengl (NVIDIA GeForce RTX 3060/PCIe/SSE2)", false},
        {"direct3d11", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSoftwareRasteriser(c.name), c.software) << c.name;
}

}  // namespace
}  // namespace lockstep
