// Pelmora Publish: the process entry. Arguments are ignored.
#include "app/shell/run_app.hpp"

int main() {
  pelmora::run_app();
}
