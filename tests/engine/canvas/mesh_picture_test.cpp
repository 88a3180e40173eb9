#include <gtest/gtest.h>

#include "engine/canvas/mesh_picture.h"
#include "engine/render/mesh_builders.h"

namespace engine {
namespace {

TEST(MeshPicture, PaintsTheShapeLitAndOutlinedOnTransparency) {
    const MeshData cube = meshes::box({1.f, 1.f, 1.f}, {0.9f, 0.2f, 0.2f, 1.f});
    MeshPictureView view;
    view.outline = 2.f;
    const RgbaBitmap picture = PaintMeshPicture(cube, 64, 64, view);
    ASSERT_EQ(picture.width, 64);
    const std::uint8_t* centre = picture.at(32, 32);
    EXPECT_EQ(centre[3], 255) << "the cube covers the middle";
    EXPECT_GT(centre[0], centre[1] + 60) << "in its own red, lit";
    EXPECT_EQ(picture.at(0, 0)[3], 0) << "the corners stay clear";
    // Along the middle row, the first texel that is not clear is the dark rim.
    for (int x = 0; x < 32; ++x) {
        const std::uint8_t* px = picture.at(x, 32);
        if (px[3] > 128) {
            EXPECT_LT(px[0], 80) << "outline at x " << x;
            break;
        }
    }
    // Different views give different pictures of the same mesh.
    view.yaw = -35.f;
    EXPECT_NE(PaintMeshPicture(cube, 64, 64, view).pixels, picture.pixels);
    EXPECT_EQ(PaintMeshPicture(MeshData{}, 8, 8).pixels, std::vector<std::uint8_t>(8 * 8 * 4, 0))
        << "no mesh";
}

}  // namespace
}  // namespace engine
