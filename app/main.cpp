#include "application.h"
#include "tform1.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    TForm1 form;
    application.CreateForm(form);
    form.show();
    return application.exec();
}
