// Keeps the window backend library non-empty while it grows.
namespace ow {
int windowBackendLinked = 1;
}
