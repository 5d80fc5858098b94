// The initial-stock window TForm46 (初始库存): the opening stock of the catalogue's items.
#pragma once

#include "platform/vcl/vcl.h"

class TForm46 : public TForm {
public:
    explicit TForm46(TComponent* owner);

    // Completes the catalogue row being typed; the settlement window's catalogue runs it before each move.
    void DBGrid1ColExit(TObject* sender);
};

extern TForm46* Form46;
