// Without a windowing system there is nothing to show an editor in.
#include "core/EditorLink.h"

EditorLink* createDitherEditor(DitherEffect&, DitherParameterSet&)
{
    return nullptr;
}
