#pragma once

namespace pelmora::validate
{
// What a desktop host does before anything touches the display: Xlib set up for
// several threads (the plug-in's own JUCE runs a message thread), and an X error
// handler that notes errors instead of ending the process, as Xlib's default one
// does. JUCE installs both only for its own stand-alone applications.
void prepareXlibLikeAHost();

int ignoredXErrors();
} // namespace pelmora::validate
