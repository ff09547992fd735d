// World shapes of colliders and the overlap test. Box2D gives its polygons a skin and reports
// shapes that merely touch as overlapping; here the skin is zero and the contact manifold's
// separation decides, so edge and corner neighbours stay apart.
#include "engine/physics/ColliderGeometry.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

namespace {

// WorldShape stores its coordinates already in plot space, so each Box2D call here gets this
// transform, which moves nothing. It is set explicitly because b2Transform's default constructor
// leaves its values unset.
const b2Transform& Identity() {
  static const b2Transform identity = [] {
    b2Transform xf;
    xf.SetIdentity();
    return xf;
  }();
  return identity;
}

// Positive when o, a, b turn left (counter-clockwise), negative when they turn right, zero when
// they lie on one line.
float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Fills `shape` with a convex polygon given in either winding; false when the points do not
// make one. Box2D's own Set() asserts on such input, so it is checked here first.
bool SetConvex(b2Vec2* points, int n, b2PolygonShape& shape) {
  if (n < 3 || n > b2_maxPolygonVertices) return false;
  float twice_area = 0;
  // The shoelace sum: twice the signed area, negative for clockwise points. The square (0,0),
  // (0,1), (1,1), (1,0) gives -2 and is reversed below, as Box2D expects counter-clockwise order.
  for (int i = 0; i < n; ++i) twice_area += b2Cross(points[i], points[(i + 1) % n]);
  if (std::fabs(twice_area) < 1e-8f) return false;
  if (twice_area < 0) std::reverse(points, points + n);
  for (int i = 0; i < n; ++i) {
    // Each corner, wrapping round the end, must turn strictly left; a dent, a repeated neighbour
    // or three neighbouring points in line fails.
    if (Cross(points[i], points[(i + 1) % n], points[(i + 2) % n]) <= 0) return false;
  }
  shape.m_count = n;
  b2Vec2 centroid(0, 0);
  for (int i = 0; i < n; ++i) {
    shape.m_vertices[i] = points[i];
    b2Vec2 edge = points[(i + 1) % n] - points[i];
    // Gives the edge turned a quarter clockwise, which points outward for counter-clockwise
    // corners: the bottom edge (1,0) yields (0,-1).
    b2Vec2 normal = b2Cross(edge, 1.0f);
    normal.Normalize();
    shape.m_normals[i] = normal;
    centroid += points[i];
  }
  shape.m_centroid = (1.0f / static_cast<float>(n)) * centroid;
  shape.m_radius = 0;
  return true;
}

}  // namespace

WorldShape::WorldShape() {
  // Box2D leaves the unused vertex slots unset; copies of the shape read them.
  for (int i = 0; i < b2_maxPolygonVertices; ++i) {
    polygon_.m_vertices[i].SetZero();
    polygon_.m_normals[i].SetZero();
  }
}

WorldShape WorldShape::Of(const Collider& collider) {
  WorldShape out;
  const Transform& transform = collider.transform();
  const Vec3 position = transform.position();
  const Vec3 scale = transform.lossyScale();
  // The offset takes the signed scale, so mirroring an object also mirrors where its collider
  // sits.
  const b2Vec2 centre(position.x + collider.offset.x * scale.x,
                      position.y + collider.offset.y * scale.y);
  switch (collider.shape) {
    case Collider::Shape::Circle: {
      // A circle stays a circle under uneven scale by taking the larger factor: radius 0.5 at
      // scale (2, -3) becomes 1.5.
      const float radius = collider.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
      // Written as a negated test so that NaN is rejected along with zero and negative values.
      if (!(radius > 0)) return out;
      out.is_circle_ = true;
      out.circle_.m_p = centre;
      out.circle_.m_radius = radius;
      out.circle_.ComputeAABB(&out.bounds_, Identity(), 0);
      out.valid_ = true;
      return out;
    }
    case Collider::Shape::Box: {
      const float hx = 0.5f * std::fabs(collider.size.x * scale.x);
      const float hy = 0.5f * std::fabs(collider.size.y * scale.y);
      if (!(hx > 0) || !(hy > 0)) return out;
      b2Vec2 corners[4] = {{centre.x - hx, centre.y - hy},
                           {centre.x + hx, centre.y - hy},
                           {centre.x + hx, centre.y + hy},
                           {centre.x - hx, centre.y + hy}};
      out.valid_ = SetConvex(corners, 4, out.polygon_);
      break;
    }
    case Collider::Shape::Polygon: {
      const std::size_t n = collider.points.size();
      // Must come before the copy, since the local array holds only b2_maxPolygonVertices points;
      // too few points are left for SetConvex to refuse.
      if (n > b2_maxPolygonVertices) return out;
      b2Vec2 points[b2_maxPolygonVertices];
      for (std::size_t i = 0; i < n; ++i) {
        const Vec2 p = collider.points[i];
        // A scale negative on one axis flips the winding, which SetConvex puts right.
        points[i].Set(centre.x + p.x * scale.x, centre.y + p.y * scale.y);
      }
      out.valid_ = SetConvex(points, static_cast<int>(n), out.polygon_);
      break;
    }
  }
  // Circles have returned by now with their bounds set; an invalid shape keeps its empty default
  // bounds.
  if (out.valid_) out.polygon_.ComputeAABB(&out.bounds_, Identity(), 0);
  return out;
}

bool WorldShape::Overlaps(const WorldShape& other) const {
  if (!valid_ || !other.valid_) return false;
  // Cheap rejection by bounding boxes before the exact test.
  if (!b2TestOverlap(bounds_, other.bounds_)) return false;
  b2Manifold manifold;
  float radius_a = 0;
  float radius_b = 0;
  const b2Transform& xf = Identity();
  if (is_circle_ && other.is_circle_) {
    b2CollideCircles(&manifold, &circle_, xf, &other.circle_, xf);
    radius_a = circle_.m_radius;
    radius_b = other.circle_.m_radius;
  } else if (is_circle_) {
    // Box2D takes the polygon first, so the shapes swap places here. The circle's radius therefore
    // goes to side b, while the polygon's side keeps 0.
    b2CollidePolygonAndCircle(&manifold, &other.polygon_, xf, &circle_, xf);
    radius_b = circle_.m_radius;
  } else if (other.is_circle_) {
    b2CollidePolygonAndCircle(&manifold, &polygon_, xf, &other.circle_, xf);
    radius_b = other.circle_.m_radius;
  } else {
    b2CollidePolygons(&manifold, &polygon_, xf, &other.polygon_, xf);
  }
  if (manifold.pointCount == 0) return false;
  b2WorldManifold world;
  world.Initialize(&manifold, xf, radius_a, xf, radius_b);
  float deepest = world.separations[0];
  for (int i = 1; i < manifold.pointCount; ++i) deepest = std::min(deepest, world.separations[i]);
  // Separation is negative by the depth of penetration. Unit boxes with centres 1 apart give 0 and
  // do not overlap; at 0.9 apart they give -0.1, which is below -0.001, and do.
  return deepest < -kOverlapTolerance;
}

bool WorldShape::Contains(Vec2 point) const {
  if (!valid_) return false;
  const b2Vec2 p(point.x, point.y);
  return is_circle_ ? circle_.TestPoint(Identity(), p) : polygon_.TestPoint(Identity(), p);
}

}  // namespace engine
