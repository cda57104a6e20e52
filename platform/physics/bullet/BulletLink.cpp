// Keeps the Bullet backend library non-empty while it grows.
namespace ow { int bulletBackendLinked = 1; }
