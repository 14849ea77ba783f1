// The unit the precompiled standard headers of the libraries and programs are built from.
int main() {
    return 0;
}
