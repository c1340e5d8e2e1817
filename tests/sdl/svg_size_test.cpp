// Sizing an SVG's root so it is rasterised to fill an exact pixel rectangle.
#include <gtest/gtest.h>

#include "platform/sdl/SvgSize.h"

namespace lockstep {
namespace {

TEST(SvgSize, KeepsTheViewBoxAndReleasesTheAspect) {
    const std::string svg =
        "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 "
        "100\" width=\"100\" height=\"100\"><rect width=\"100\" height=\"100\"/></svg>";
    const std::string sized = SizeSvg(svg, 240, 120);
    EXPECT_NE(sized.find("viewBox=\"0 0 100 100\""), std::string::npos) << sized;
    EXPECT_NE(sized.find("width=\"240\" height=\"120\" preserveAspectRatio=\"none\""),
              std::string::npos)
        << sized;
    EXPECT_NE(sized.find("xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    // The rest of the document is untouched, and the old size is gone from the root.
    EXPECT_EQ(sized.substr(0, 22), "<?xml version=\"1.0\"?>\n");
    EXPECT_NE(sized.find("<rect width=\"100\" height=\"100\"/></svg>"), std::string::npos);
    const size_t rectWidth = sized.find("width=\"100\"");
    EXPECT_EQ(sized.find("width=\"100\"", rectWidth + 1), std::string::npos) << sized;
}

TEST(SvgSize, MakesAViewBoxFromAPixelSize) {
    const std::string sized = SizeSvg("<svg width='50px' height=\"20\"></svg>", 10, 4);
    EXPECT_NE(sized.find("viewBox=\"0 0 50 20\""), std::string::npos) << sized;
    EXPECT_NE(sized.find("width=\"10\" height=\"4\""), std::string::npos) << sized;
}

TEST(SvgSize, LeavesWhatItCannotSizeAlone) {
    for (const std::string svg :
         {"<svg><circle r='3'/></svg>", "<svg width='50%' height='20%'></svg>", "not svg",
          "<svg width=\"3"})
        EXPECT_EQ(SizeSvg(svg, 10, 10), svg);
}

}  // namespace
}  // namespace lockstep
