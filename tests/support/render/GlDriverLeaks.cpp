// Linked into the programs that draw with GL. Mesa keeps a few allocations past exit that leak checking
// cannot attribute (they are made from code the driver generates or unloads), so these programs skip the
// leak check; the address and undefined-behaviour checks still cover them, and the unit programs of the
// same code keep the leak check.
extern "C" int __lsan_is_turned_off() {
    return 1;
}
