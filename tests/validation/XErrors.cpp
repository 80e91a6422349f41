#include "XErrors.h"

#include <X11/Xlib.h>

#include <atomic>

namespace pelmora::validate
{
namespace
{
std::atomic<int> errors { 0 };

int noteError (Display*, XErrorEvent*)
{
    errors.fetch_add (1);
    return 0;
}
} // namespace

void prepareXlibLikeAHost()
{
    XInitThreads();
    XSetErrorHandler (noteError);
}

int ignoredXErrors()
{
    return errors.load();
}
} // namespace pelmora::validate
