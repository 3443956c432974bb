#include "app/FileDialogs.h"
#include "app/PaintBox.h"
#include "app/VisWindow.h"
#include "cli/WorkspaceShapes.h"
#include "core/ElmkException.h"
#include "plot/devices/SequenceAnimation.h"
#include "plot/layout/TreeSelection.h"
#include "plot/options/IniFile.h"

#include <QAction>

// "Save animation...": the frames that playback shows (blended ones included), drawn at the
// window's size as an animated GIF with the sequence delay between frames, or their shapes as
// an LMK file.
void TVisWindow::SaveAnimationMenuClick() {
    guarded([this] {
        TTreeSelection* s = host_.selection;
        if (!s || !s->SeqList || s->SeqList->Count() < 2) return;
        TFileRequest request;
        request.title = "Save animation";
        request.filter = "GIF files|*.GIF|LMK files|*.LMK";
        if (context().ini) request.folder = context().ini->ReadString("Files", "Directory", "");
        request.defaultExt = ".GIF";
        const QString path = context().dialogs->saveFile(this, request);
        if (path.isEmpty()) return;
        const std::string file = path.toStdString();
        // the frames a run plays, in both kinds of file
        const std::unique_ptr<TVisSeqList> frames = SmoothPlayList(*s->SeqList, options_->SeqDelay);
        if (path.endsWith(".lmk", Qt::CaseInsensitive)) {
            WriteSequenceShapes(file, *frames, WorkspaceShapeInputs(ws_));
            return;
        }
        if (!path.endsWith(".gif", Qt::CaseInsensitive))
            throw ElmkException("An animation is saved as a .gif or an .lmk file");
        Txy current = s->CurrentCoeffs;
        WriteSequenceAnimation(
            file, *frames, current,
            [this, &current](QPainter& c, int w, int h) { drawShape(c, w, h, current); },
            paintBox()->width(), paintBox()->height(), options_->SeqDelay);
    });
}
