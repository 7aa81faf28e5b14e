// Without a windowing system there is nothing to show an editor in.
#include "core/EditorFactory.h"

DitherEditor* createDitherEditor(DitherEffect&, DitherParameterSet&)
{
    return nullptr;
}
