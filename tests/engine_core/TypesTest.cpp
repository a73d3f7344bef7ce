/*
 * Checks the geometry types by worked numbers: rectangle edges and unions, and affine transforms
 * with their inverse. Results that pass through a rotation are compared with a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Types.h"

using eng::AffineTransform;
using eng::Rect;
using eng::Vec2;

TEST(Types, RectContainsEdgesInclusive) {
    Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.containsPoint({10, 20}));
    EXPECT_TRUE(r.containsPoint({40, 60}));
    EXPECT_FALSE(r.containsPoint({40.01f, 60}));
    EXPECT_FALSE(r.containsPoint({9.99f, 30}));
}

TEST(Types, UnionDoesNotLeakOrigin) {
    Rect a(10, 10, 5, 5), b(30, 12, 2, 10);
    // x runs from 10 to 32 and y from 10 to 22, hence 22 by 12.
    EXPECT_EQ(a.unionWithRect(b), Rect(10, 10, 22, 12));
}

TEST(Types, AffineInverseRoundTrips) {
    AffineTransform t = AffineTransform::identity().translate(5, 7).rotate(0.7f).scale(2, 0.5f);
    Vec2 p(3, -4);
    Vec2 back = t.inverse().apply(t.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
}

TEST(Types, BoundingBoxOfRotatedRect) {
    AffineTransform t = AffineTransform::identity().rotate(static_cast<float>(M_PI / 2));
    // The quarter turn takes (x, y) to (-y, x), so the height of 4 becomes x from -4 to 0.
    Rect box = t.apply(Rect(0, 0, 10, 4));
    EXPECT_NEAR(box.getMinX(), -4, 1e-4);
    EXPECT_NEAR(box.getMaxX(), 0, 1e-4);
    EXPECT_NEAR(box.getMaxY(), 10, 1e-4);
}
