// Dragging a splitter: the control beside it grows or shrinks by the distance, within MinSize on both sides,
// and the rest of the parent realigns.
#include <gtest/gtest.h>

#include "platform/vcl/layout.h"
#include "platform/vcl/user_input.h"
#include "platform/vcl/vcl.h"
#include "support/headless_test.h"

namespace {

// Builds aligned panels and a splitter on a borderless 300 by 200 form, drags the splitter with
// the mouse, and checks the resized control and the alClient panel that fills the rest. Rect holds
// left, top, width and height, compares member by member, and PrintTo lets failing checks print
// it. Child makes a control on the form, aligns it and sets its bounds. Each case creates the
// control, then the splitter beside it, then an optional right panel and finally the client panel,
// and it deletes all of them before the next case.
struct Rect {
    int left, top, width, height;
    bool operator==(const Rect&) const = default;
};

void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << " " << r.width << "x" << r.height << ")";
}

class Splitter : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Application->CreateForm(form);
        form->SetBorderStyle(bsNone); // client area = bounds
        form->SetBounds(0, 0, 300, 200);
        form->Show();
    }
    template <class T> T* Child(TAlign align, Rect r) {
        auto* c = NewControl<T>(form, form, "", r.left, r.top, r.width, r.height);
        c->SetAlign(align);
        c->SetBounds(r.left, r.top, r.width, r.height); // a splitter starts on the left, as tall as the form
        return c;
    }
    TForm* form = nullptr;
};

TEST_F(Splitter, DragResizesTheControlBesideItWithinMinSize) {
    struct Case {
        const char* name;
        TAlign align;
        Rect control, splitter;
        int rightPanel; // width of another alRight panel (0: none)
        int minSize;
        int dx, dy;
        int expectedSize;
        Rect expectedClient;
    };
    // Traced: dragging the 100-wide left panel 50 to the right makes it 150, and the client starts
    // at 150 + 3 = 153 with 300 − 153 = 147 left. Growth stops where 30 remains beyond the
    // splitter: 300 − 3 − 30 = 267, or 227 when a 40-wide right panel also keeps its room. A drag
    // of −95 would leave 5, so MinSize holds the panel at 30.
    const Case cases[] = {
        {"left, wider", alLeft, {0, 0, 100, 0}, {100, 0, 3, 0}, 0, 30, 50, 7, 150, {153, 0, 147, 200}},
        {"left, narrower", alLeft, {0, 0, 100, 0}, {100, 0, 3, 0}, 0, 30, -40, 0, 60, {63, 0, 237, 200}},
        {"left, kept at MinSize",
         alLeft,
         {0, 0, 100, 0},
         {100, 0, 3, 0},
         0,
         30,
         -95,
         0,
         30,
         {33, 0, 267, 200}},
        {"left, leaves MinSize beyond",
         alLeft,
         {0, 0, 100, 0},
         {100, 0, 3, 0},
         0,
         30,
         250,
         0,
         267,
         {270, 0, 30, 200}},
        {"left, other controls on the axis keep their room",
         alLeft,
         {0, 0, 100, 0},
         {100, 0, 3, 0},
         40,
         30,
         250,
         0,
         227,
         {230, 0, 30, 200}},
        {"left, own MinSize", alLeft, {0, 0, 100, 0}, {100, 0, 3, 0}, 0, 10, -95, 0, 10, {13, 0, 287, 200}},
        {"right, dragged left widens",
         alRight,
         {200, 0, 100, 0},
         {197, 0, 3, 0},
         0,
         30,
         -50,
         0,
         150,
         {0, 0, 147, 200}},
        {"right, kept at MinSize",
         alRight,
         {200, 0, 100, 0},
         {197, 0, 3, 0},
         0,
         30,
         90,
         0,
         30,
         {0, 0, 267, 200}},
        {"top, taller", alTop, {0, 0, 0, 50}, {0, 50, 0, 3}, 0, 30, 9, 20, 70, {0, 73, 300, 127}},
        {"top, leaves MinSize beyond",
         alTop,
         {0, 0, 0, 50},
         {0, 50, 0, 3},
         0,
         30,
         0,
         500,
         167,
         {0, 170, 300, 30}},
        {"bottom, dragged up grows",
         alBottom,
         {0, 150, 0, 50},
         {0, 147, 0, 3},
         0,
         30,
         0,
         -20,
         70,
         {0, 0, 300, 127}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPanel* control = Child<TPanel>(c.align, c.control);
        auto* splitter = Child<TSplitter>(c.align, c.splitter);
        splitter->MinSize = c.minSize;
        TPanel* other =
            c.rightPanel ? Child<TPanel>(alRight, {300 - c.rightPanel, 0, c.rightPanel, 0}) : nullptr;
        TPanel* client = Child<TPanel>(alClient, {0, 0, 0, 0});

        // The drag starts one pixel inside the splitter, so the move to 1 + dx, 1 + dy covers
        // exactly dx and dy.
        UserInput::MouseDown(splitter, mbLeft, 1, 1);
        UserInput::MouseMove(splitter, 1 + c.dx, 1 + c.dy, ssLeft);
        UserInput::MouseUp(splitter, mbLeft, 1 + c.dx, 1 + c.dy);
        // Left and right splitters change the control's width; top and bottom splitters change its
        // height.
        bool horizontal = c.align == alLeft || c.align == alRight;
        EXPECT_EQ(horizontal ? control->Width() : control->Height(), c.expectedSize);
        EXPECT_EQ((Rect{client->Left(), client->Top(), client->Width(), client->Height()}), c.expectedClient);

        UserInput::MouseMove(splitter, 60, 60); // the button is up: nothing follows
        EXPECT_EQ(horizontal ? control->Width() : control->Height(), c.expectedSize);
        // Deleting every control before the next case means each case aligns only its own
        // children.
        delete client;
        delete other;
        delete splitter;
        delete control;
    }
}

TEST_F(Splitter, OnlyTheLeftButtonDrags) {
    TPanel* control = Child<TPanel>(alLeft, {0, 0, 100, 0});
    auto* splitter = Child<TSplitter>(alLeft, {100, 0, 3, 0});
    UserInput::MouseDown(splitter, mbRight, 1, 1);
    UserInput::MouseMove(splitter, 51, 1);
    UserInput::MouseUp(splitter, mbRight, 51, 1);
    // Neither a right-button drag nor a click changes the width.
    UserInput::Click(splitter);
    EXPECT_EQ(control->Width(), 100);
    // A splitter on alLeft shows the horizontal split cursor.
    EXPECT_EQ(splitter->Cursor(), crHSplit);
}

} // namespace
