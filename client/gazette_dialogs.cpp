/*
 * Two Gazette dialogs, drawn each frame from the client's Gazette entries. The summary shows entry
 * 0, the newest, with one button that moves to the full Gazette screen and one that only closes.
 * The article editor is set up by edit() before it opens. On Enter it loads the chosen entry's
 * text and icon into the shared article field, or empties the field for a new post. Its Send
 * button hands position, icon and text to the server in one change message and does not touch the
 * local entries, which the page handler writes.
 */
#include "client/client_game.h"
#include "client/dialog_frame.h"
#include "client/dialogs.h"
#include "engine/draw_context.h"
#include "engine/picture.h"
#include "protocol/gazette_messages.h"

// Only Draw does any work; every other event keeps the dialog open unchanged.
Routine* GazetteSummaryDialog::run(RoutineEvent event) {
    if (event != RoutineEvent::Draw) return this;
    DrawContext& context = game_.context();
    Widgets& widgets = game_.widgets();
    if (Picture* background = context.GetPicture("dat\\gazetteBG.png")) background->DrawCentered(400, 300, false);
    // Slot 0 is read even when it holds no article: its text lines are drawn as empty strings and
    // only the icon is skipped, since an absent entry's icon is negative.
    const GazetteEntry& newest = game_.gazette()[0];
    if (newest.present()) {
        if (Picture* icon = context.GetPicture(GazetteIconFile(newest.icon))) icon->DrawCentered(290, 185, true);
    }
    widgets.drawWrappedText(newest.date, 1, 310, 180, 520);
    widgets.drawWrappedText(newest.author, 1, 380, 180, 520);
    widgets.drawWrappedText(newest.body, 1, 280, 200, 520);
    if (widgets.imageButton(kMoreId, context.GetPicture("dat\\gazetteMore.png"), 271, 485, 1.0f, true)) {
        game_.playClick();
        game_.switchTo(ScreenId::Gazette);
        return close();
    }
    if (widgets.imageButton(kCloseId, context.GetPicture("dat\\gazetteClose.png"), 525, 485, 1.0f, true)) {
        game_.playClick();
        return close();
    }
    return this;
}

void ArticleDialog::edit(int position) {
    // Any position outside 0-5 becomes -1, which the rest of the dialog treats as a new article,
    // so edit(6) and edit(-1) both post a new one.
    position_ = position >= 0 && position < kGazetteEntryCount ? position : -1;
}

Routine* ArticleDialog::run(RoutineEvent event) {
    TextField& field = game_.articleField();
    // The field is loaded only on Enter, so what the player types on later frames is not
    // overwritten.
    if (event == RoutineEvent::Enter) {
        if (position_ < 0) {
            field.setText("");
            icon_ = 0;
        } else {
            const GazetteEntry& entry = game_.gazette()[static_cast<size_t>(position_)];
            // Cut to the field's maxLength so a longer stored body still fits the field.
            field.setText(entry.body.substr(0, static_cast<size_t>(field.maxLength)));
            icon_ = entry.icon;
        }
        return this;
    }
    if (event != RoutineEvent::Draw) return this;
    DrawContext& context = game_.context();
    Widgets& widgets = game_.widgets();
    DrawDialogBackground(context, 10, 100, 790, 500);
    char title[48];
    if (position_ < 0) {
        std::snprintf(title, sizeof title, "Post a new article to the Gazette");
    } else {
        // Shown one-based: position 0 reads "Edit article 1".
        std::snprintf(title, sizeof title, "Edit article %d", position_ + 1);
    }
    widgets.drawWrappedText(title, 3, 100, 110, 700);
    // One button per icon with ids counting up from kFirstIconId, placed 70 pixels apart from x
    // 250; clicking one chooses that icon.
    for (int c = 0; c < kIcons; ++c) {
        if (widgets.imageButton(kFirstIconId + c, context.GetPicture(GazetteIconFile(c)), 250.0f + 70.0f * c, 180,
                                1.0f, true)) {
            icon_ = c;
        }
    }
    // The star marks the chosen icon, 2 pixels right of its button's x: icon 2 gives 252 + 140 =
    // 392.
    if (Picture* star = context.GetPicture("dat\\StarBronze.png")) {
        star->DrawRotated(252.0f + 70.0f * static_cast<float>(icon_), 200, 0.0f, 0.2f, 255, 255, 255, 255);
    }
    LayoutRect& layout = widgets.layout();
    layout.set(20, 300, 780, 328);
    widgets.textFieldWidget(field, true);
    layout.set(250, 400, 350, 435);
    if (widgets.textButton(kSendId, "Send", 2, true)) {
        game_.playClick();
        GazetteChangeMessage change;
        // A position of -1 posts a new article; the icon travels in the message's number field,
        // which is the field the page handler reads the icon back from.
        change.position = position_;
        change.number = icon_;
        change.body = field.text;
        game_.connection().send(change);
        return close();
    }
    layout.step(2, 0);
    if (widgets.textButton(kCancelId, "Cancel", 2, true)) {
        game_.playClick();
        return close();
    }
    return this;
}
