// The window library of the dialog toolkit: shows a UI_Dialog as a modal GTK 3
// window. Each control of the layout becomes a widget at the place its bounds
// give; the user's input on a widget is handed to the control's User...
// operation (so the control notifies as usual), and every change of a
// control's look, whoever made it, is drawn into its widget.
#include "zorcore/UString.h"
#include "zorui/UI_Button.h"
#include "zorui/UI_Dialog.h"
#include "zorui/UI_Popup.h"
#include "zorui/UI_RadioButton.h"
#include "zorui/UI_StaticText.h"
#include "zorui/WindowPresenter.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using zorui::UI_Node;

constexpr double kScale = zorui::kWindowPixelsPerUnit;
// Pixels per point of a node's font size at that scale.
constexpr double kFontPixels = 0.7 * kScale;

// Rounds to the nearest pixel. Each offset is rounded by itself before it is added to its
// parent's, so rounding differences can add up in nested nodes.
int Pixels(int32_t units) {
    return static_cast<int>(std::lround(units * kScale));
}

std::string Utf8(const zorcore::UString& text) {
    return zorcore::ToUtf8(text);
}

// The widgets of one shown dialog, and the handler ids to block while the
// control's own state is drawn into them.
class DialogWindow {
  public:
    // Keeps a reference only: the dialog must outlive this object, whose destructor still calls
    // it.
    explicit DialogWindow(zorui::UI_Dialog& dialog) : dialog_(dialog) {}
    ~DialogWindow() { Dismantle(); }
    // A copy would destroy the same window and loop a second time, and the end callback holds this
    // object's address.
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    void Run();

  private:
    // Ties a control to its widget; neither is owned here. The handler id is 0 for a label, which
    // has no user input to report.
    struct Bound {
        zorui::UI_ControlView* control;
        GtkWidget* widget;
        gulong handler;
    };

    void Build();
    void AddNode(UI_Node& node, int x, int y, bool isRoot);
    GtkWidget* MakeWidget(UI_Node& node, gulong& handler);
    void Watch(zorui::UI_ControlView& control, GtkWidget* widget, gulong handler);
    void MakeTransient();
    void SetUpKeys();
    void Dismantle();

    static void DrawLabel(zorui::UI_StaticText& label, GtkWidget* widget);
    static void DrawRadio(zorui::UI_RadioButton& radio, GtkWidget* widget, gulong handler);
    static void DrawPopup(zorui::UI_Popup& popup, GtkWidget* widget, gulong handler);
    static void StyleFont(GtkWidget* widget, int32_t fontSize);

    zorui::UI_Dialog& dialog_;
    GtkWidget* window_ = nullptr;
    // Belongs to window_ and goes with it, so it may be used only while window_ is set.
    GtkWidget* fixed_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::vector<Bound> bound_;
    std::map<UI_Node*, GSList*> radioGroups_; // by the radio buttons' parent
};

// A provider added to a style context affects that one widget and not its children, so it is added
// to the direct children too, such as the label inside a button. The contexts hold their own
// references, which is why the local one is dropped at the end.
void DialogWindow::StyleFont(GtkWidget* widget, int32_t fontSize) {
    GtkCssProvider* css = gtk_css_provider_new();
    // A size request can only raise a widget's minimum size. The theme's minimum height and
    // padding are cut so that low bounds in the layout can be met.
    std::string rules = "button, combobox button { min-height: 0; padding-top: 2px; "
                        "padding-bottom: 2px; }";
    // A size of zero or less leaves the theme's font size in force.
    if (fontSize > 0)
        rules += " * { font-size: " + std::to_string(std::lround(fontSize * kFontPixels)) + "px; }";
    gtk_css_provider_load_from_data(css, rules.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* c = children; c != nullptr; c = c->next)
            gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(c->data)),
                                           GTK_STYLE_PROVIDER(css),
                                           GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        // The list is the caller's to free, but the children in it are not.
        g_list_free(children);
    }
    g_object_unref(css);
}

void DialogWindow::DrawLabel(zorui::UI_StaticText& label, GtkWidget* widget) {
    gtk_label_set_text(GTK_LABEL(widget), Utf8(label.GetValue()).c_str());
}

// The handler is blocked so that drawing a value set by code does not come back as a user click.
// Activating one button also turns off another of its group, whose handler is not blocked here;
// that handler ignores being turned off.
void DialogWindow::DrawRadio(zorui::UI_RadioButton& radio, GtkWidget* widget, gulong handler) {
    g_signal_handler_block(widget, handler);
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), radio.GetValue());
    g_signal_handler_unblock(widget, handler);
}

// Rebuilds the whole list, since items as well as the selection may have changed. Clearing the
// list and setting the active item can both emit "changed", so the handler stays blocked from
// before the first step until after the last.
void DialogWindow::DrawPopup(zorui::UI_Popup& popup, GtkWidget* widget, gulong handler) {
    g_signal_handler_block(widget, handler);
    GtkComboBoxText* combo = GTK_COMBO_BOX_TEXT(widget);
    gtk_combo_box_text_remove_all(combo);
    for (int32_t i = 0; i < popup.ItemCount(); ++i)
        gtk_combo_box_text_append_text(combo, Utf8(popup.ItemText(i)).c_str());
    gtk_combo_box_set_active(GTK_COMBO_BOX(widget), popup.GetValue());
    g_signal_handler_unblock(widget, handler);
}

// Returns a new widget, which gtk_fixed_put later takes over, or null for a node that only groups
// others. The signal handler gets the control's address, so the control has to live as long as the
// widget.
GtkWidget* DialogWindow::MakeWidget(UI_Node& node, gulong& handler) {
    handler = 0;
    if (auto* label = dynamic_cast<zorui::UI_StaticText*>(&node)) {
        GtkWidget* widget = gtk_label_new("");
        gtk_label_set_xalign(GTK_LABEL(widget), 0.0f);
        DrawLabel(*label, widget);
        return widget;
    }
    if (auto* radio = dynamic_cast<zorui::UI_RadioButton*>(&node)) {
        // The first button under a parent finds a null list, with which GTK starts a new group.
        // The list's head changes as buttons join, so it is read again after each one and stored
        // through this reference.
        GSList*& group = radioGroups_[node.Parent()];
        GtkWidget* widget = gtk_radio_button_new_with_label(group, Utf8(node.Text()).c_str());
        group = gtk_radio_button_get_group(GTK_RADIO_BUTTON(widget));
        handler =
            g_signal_connect(widget, "toggled", G_CALLBACK(+[](GtkToggleButton* b, gpointer p) {
                                 // One selection emits "toggled" twice, for the button turned on
                                 // and for the one turned off. Only the first counts as a click.
                                 if (gtk_toggle_button_get_active(b))
                                     static_cast<zorui::UI_RadioButton*>(p)->UserClick();
                             }),
                             radio);
        return widget;
    }
    if (auto* popup = dynamic_cast<zorui::UI_Popup*>(&node)) {
        GtkWidget* widget = gtk_combo_box_text_new();
        handler = g_signal_connect(widget, "changed", G_CALLBACK(+[](GtkComboBox* c, gpointer p) {
                                       // GTK gives -1 when no item is active, which is not a
                                       // choice to pass on.
                                       const int index = gtk_combo_box_get_active(c);
                                       if (index >= 0)
                                           static_cast<zorui::UI_Popup*>(p)->UserSelect(index);
                                   }),
                                   popup);
        return widget;
    }
    if (auto* button = dynamic_cast<zorui::UI_Button*>(&node)) {
        GtkWidget* widget = gtk_button_new_with_label(Utf8(node.Text()).c_str());
        handler = g_signal_connect(widget, "clicked", G_CALLBACK(+[](GtkButton*, gpointer p) {
                                       static_cast<zorui::UI_Button*>(p)->UserClick();
                                   }),
                                   button);
        return widget;
    }
    return nullptr; // views have no widget of their own
}

void DialogWindow::Watch(zorui::UI_ControlView& control, GtkWidget* widget, gulong handler) {
    // Every control is recorded, push buttons too, because SetUpKeys looks up the OK button's
    // widget here and Dismantle clears the watchers from this list.
    bound_.push_back({&control, widget, handler});
    if (auto* label = dynamic_cast<zorui::UI_StaticText*>(&control)) {
        // The watchers hold plain pointers to the widget, so they must be removed before the
        // window is destroyed.
        control.WatchAppearance([label, widget] { DrawLabel(*label, widget); });
    } else if (auto* radio = dynamic_cast<zorui::UI_RadioButton*>(&control)) {
        control.WatchAppearance([radio, widget, handler] { DrawRadio(*radio, widget, handler); });
        // MakeWidget leaves radio buttons and popups without their state, so they are drawn once
        // now; a label already has its text.
        DrawRadio(*radio, widget, handler);
    } else if (auto* popup = dynamic_cast<zorui::UI_Popup*>(&control)) {
        control.WatchAppearance([popup, widget, handler] { DrawPopup(*popup, widget, handler); });
        DrawPopup(*popup, widget, handler);
    }
}

// x, y: where the node's parent starts, in pixels of the window's content.
void DialogWindow::AddNode(UI_Node& node, int x, int y, bool isRoot) {
    // Bounds are relative to the parent, and the root's own offset is ignored. With x at 40 and a
    // left bound of 12 pixels, the node starts at 52, and its children count from there.
    const zorui::NodeBounds& b = node.Bounds();
    const int left = isRoot ? 0 : x + Pixels(b.left);
    const int top = isRoot ? 0 : y + Pixels(b.top);
    gulong handler = 0;
    // All widgets lie side by side in the one GtkFixed, not nested. A node without a widget still
    // shifts its children.
    if (GtkWidget* widget = MakeWidget(node, handler)) {
        gtk_widget_set_size_request(widget, Pixels(b.width), Pixels(b.height));
        // Comes after the widget is made, because the style is also given to the children it has
        // by then.
        StyleFont(widget, node.FontSize());
        gtk_fixed_put(GTK_FIXED(fixed_), widget, left, top);
        if (auto* control = dynamic_cast<zorui::UI_ControlView*>(&node))
            Watch(*control, widget, handler);
    }
    for (const auto& child : node.Children())
        AddNode(*child, left, top, false);
}

void DialogWindow::Build() {
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    const std::string title = Utf8(dialog_.Title());
    gtk_window_set_title(GTK_WINDOW(window_), title.c_str());
    gtk_window_set_modal(GTK_WINDOW(window_), TRUE);
    gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
    gtk_window_set_type_hint(GTK_WINDOW(window_), GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
    // The title bar is the window's own, so that its close button works the
    // same with or without a window manager.
    GtkWidget* header = gtk_header_bar_new();
    gtk_header_bar_set_title(GTK_HEADER_BAR(header), title.c_str());
    gtk_header_bar_set_show_close_button(GTK_HEADER_BAR(header), TRUE);
    gtk_header_bar_set_decoration_layout(GTK_HEADER_BAR(header), ":close");
    gtk_window_set_titlebar(GTK_WINDOW(window_), header);

    fixed_ = gtk_fixed_new();
    const zorui::NodeBounds& root = dialog_.Root()->Bounds();
    // As the window cannot be resized, this request sets the size of its content area.
    gtk_widget_set_size_request(fixed_, Pixels(root.width), Pixels(root.height));
    gtk_container_add(GTK_CONTAINER(window_), fixed_);
    AddNode(*dialog_.Root(), 0, 0, true);

    g_signal_connect(window_, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer p) {
                         static_cast<zorui::UI_Dialog*>(p)->Close();
                         return TRUE; // the window is taken down after the run
                     }),
                     &dialog_);
}

void DialogWindow::MakeTransient() {
#ifdef GDK_WINDOWING_X11
    GdkDisplay* display = gtk_widget_get_display(window_);
    // The parent handle is read as an X window id, which has a meaning only on an X11 display.
    if (dialog_.Parent() == nullptr || !GDK_IS_X11_DISPLAY(display))
        return;
    const auto xid = static_cast<Window>(reinterpret_cast<uintptr_t>(dialog_.Parent()));
    // The id may name a window that no longer exists. Without the trap, GDK's handling of the X
    // error would end the process.
    gdk_x11_display_error_trap_push(display);
    GdkWindow* parent = gdk_x11_window_foreign_new_for_display(display, xid);
    gdk_x11_display_error_trap_pop_ignored(display);
    if (parent == nullptr)
        return; // no such window: the dialog stands on its own
    // A widget has no GdkWindow until it is realized, and this runs before the window is shown.
    gtk_widget_realize(window_);
    gdk_window_set_transient_for(gtk_widget_get_window(window_), parent);
    g_object_unref(parent);
#endif
}

// The OK button is the window's default, and Escape presses the Cancel
// button, as in the desktop's own dialogs.
void DialogWindow::SetUpKeys() {
    // Compares addresses, so nothing becomes the default when the dialog has no OK button: a
    // recorded control is never null.
    for (const Bound& b : bound_) {
        if (b.control == dialog_.OkButton()) {
            gtk_widget_set_can_default(b.widget, TRUE);
            gtk_window_set_default(GTK_WINDOW(window_), b.widget);
        }
    }
    g_signal_connect(window_, "key-press-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventKey* key, gpointer p) -> gboolean {
                         // FALSE passes other keys on to GTK, which lets Enter reach the default
                         // button.
                         if (key->keyval != GDK_KEY_Escape)
                             return FALSE;
                         auto* dialog = static_cast<zorui::UI_Dialog*>(p);
                         // Goes through UserClick so that the button's handlers run as for a mouse
                         // click. A dialog without a Cancel button is closed directly.
                         if (zorui::UI_Button* cancel = dialog->CancelButton())
                             cancel->UserClick();
                         else
                             dialog->Close();
                         return TRUE;
                     }),
                     &dialog_);
}

// Blocks until the dialog ends. Build comes first because the next two steps need the window and
// the recorded controls, and the loop must exist before the end callback that quits it is set.
void DialogWindow::Run() {
    Build();
    SetUpKeys();
    MakeTransient();
    loop_ = g_main_loop_new(nullptr, FALSE);
    dialog_.WatchEnd([this] { g_main_loop_quit(loop_); });
    gtk_widget_show_all(window_);
    gtk_window_present(GTK_WINDOW(window_));
    // The dialog may have ended before this point. Quitting a loop that is not yet running has no
    // lasting effect, so running it then would wait for an end that has already passed.
    if (!dialog_.HasEnded())
        g_main_loop_run(loop_);
    Dismantle();
}

// Called by Run and again by the destructor; the second call finds no window or loop left. The
// callbacks are removed first so that nothing draws into a destroyed widget or quits a released
// loop.
void DialogWindow::Dismantle() {
    dialog_.WatchEnd({});
    for (const Bound& b : bound_)
        b.control->WatchAppearance({});
    bound_.clear();
    if (window_ != nullptr) {
        gtk_widget_destroy(window_);
        window_ = nullptr;
        // No loop of this object runs after this, so the pending events are handled here to let
        // the window leave the screen.
        while (gtk_events_pending())
            gtk_main_iteration_do(FALSE);
    }
    if (loop_ != nullptr) {
        g_main_loop_unref(loop_);
        loop_ = nullptr;
    }
}

// GTK can be set up once per process; a failed set-up is not tried again.
bool DisplayOpened() {
    // Unlike gtk_init, gtk_init_check reports failure instead of ending the process. The static
    // keeps its first answer for later calls.
    static const bool opened = gtk_init_check(nullptr, nullptr);
    return opened;
}

} // namespace

// Returns null once the dialog has been shown and has ended, or else the reason it could not be
// shown. The reason is a string literal, which the caller must not free.
extern "C" ZOR_API const char* ZoruiPresentInWindow(zorui::UI_Dialog* dialog) {
    if (dialog == nullptr || !dialog->Root())
        return "the dialog has no layout";
    if (!DisplayOpened())
        return "no display can be opened for the dialog window";
    DialogWindow window(*dialog);
    window.Run();
    return nullptr;
}
